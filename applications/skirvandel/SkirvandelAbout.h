#pragma once

#include <QDialog>

// The about box: the program's icon, name and version.
class SkirvandelAbout : public QDialog
{
    Q_OBJECT

public:
    explicit SkirvandelAbout(QWidget* parent = nullptr);
    ~SkirvandelAbout() override;

private:
    void InitMainInterface();
};
