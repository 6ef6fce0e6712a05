#pragma once

#include <QComboBox>
#include <QList>
#include <QVariant>

// The looks' combo box: no keyboard focus, a check mark on the current entry, separators and headers
// in its popup, single entries that can be enabled, disabled and checked, and entries found by their
// user data.
class EkvComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(bool cloaked READ isCloaked WRITE setCloaked)

public:
    // The user data that marks an entry as a separator.
    static constexpr int kSeparatorData = 4242;

    explicit EkvComboBox(QWidget* parent = nullptr);
    ~EkvComboBox() override;

    bool isCloaked() const { return mCloaked; }
    void setCloaked(bool cloaked);

    void addSeparator();
    virtual void insertSeparator(int index);

    int indexOfItemMatchingData(const QVariant& data) const;
    QList<int> indexesOfItemsMatchingData(const QVariant& data) const;
    void setMatchingItemCurrentIndex(const QVariant& data);

    bool itemEnabled(int index) const;
    void setItemEnabled(int index, bool enabled);
    void setMatchingItemEnabled(const QVariant& data, bool enabled, bool allMatches);
    void setAllItemsEnabled(bool enabled);

    bool itemChecked(int index) const;
    void setItemChecked(int index, bool checked);
    void setMatchingItemChecked(const QVariant& data, bool checked, bool allMatches);
    void setAllItemsChecked(bool checked);

protected:
    void wheelEvent(QWheelEvent* event) override;

protected slots:
    void indexHasChanged(int index);

private:
    bool mCloaked;
};
