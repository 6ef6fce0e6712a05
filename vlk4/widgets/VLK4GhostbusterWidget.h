/*
 * Declares the control surface of a stereoscopic post-processor, as pairs of setters and getters
 * that return an EKVStatus and hand results back through reference or pointer parameters. Table
 * entries can be reached at the current address, at a given address, by component and zone, or as
 * a run, and all four ways meet in one address register. Matrix coefficients can be given singly
 * or together, per eye, as real numbers or as integers. Every operation is virtual, so a derived
 * class that overrides one overload hides the others of that name unless it brings them in with a
 * using declaration.
 */
#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4GhostbusterEnums.h"

// A forward declaration is enough here because the matrix is only taken by reference; code that
// builds or reads one needs the full definition.
class VLK4CSCMatrix;

// The stereoscopic post-processor: bypass, Dolby 3D (a 3x3 colour matrix per eye) or RealD ghost-busting
// (a 96-entry table of 15-bit corrections, three components of 32 zones), with a chroma decimation
// filter, gamma LUTs and a post-processor colour converter that can each be bypassed, and the left- and
// right-eye source selects. The table address register is shared state: a table load or read must not
// be interleaved with another.
class VLK4GhostbusterWidget : public VLK4FeatureWidget
{
public:
    VLK4GhostbusterWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus Set3DProcessorMode(VLK4Ghostbuster3DProcessorMode mode);
    virtual EKVStatus Get3DProcessorMode(VLK4Ghostbuster3DProcessorMode& mode);
    virtual EKVStatus SetRealDHardwareBypassEnable(bool enable);
    virtual EKVStatus GetRealDHardwareBypassEnable(bool& enable);
    virtual EKVStatus SetChromaFilterEdgeMode(VLK4GhostbusterChromaFilterEdge mode);
    virtual EKVStatus GetChromaFilterEdgeMode(VLK4GhostbusterChromaFilterEdge& mode);
    virtual EKVStatus SetChromaFilterSelect(VLK4GhostbusterChromaFilterSelect select);
    virtual EKVStatus GetChromaFilterSelect(VLK4GhostbusterChromaFilterSelect& select);
    virtual EKVStatus SetGammaLUTBypassEnable(bool enable);
    virtual EKVStatus GetGammaLUTBypassEnable(bool& enable);
    // Table addresses 0 .. 95; -4 above.
    virtual EKVStatus SetGhostbusterTableAddress(unsigned address);
    // The address is state that outlives a call: what this returns depends on the last access by
    // any caller, not only on the last SetGhostbusterTableAddress.
    virtual EKVStatus GetGhostbusterTableAddress(unsigned& address);
    // With auto increment on, each access through the data port moves the address along, so
    // reading back an entry just written needs its address set again.
    virtual EKVStatus SetGhostbusterTableAutoIncrement(bool enable);
    virtual EKVStatus GetGhostbusterTableAutoIncrement(bool& enable);
    // The entry at the current address.
    virtual EKVStatus SetGhostbusterTableData(unsigned short value);
    // Has no address of its own, so the address must be set first, with no other table access in
    // between.
    virtual EKVStatus GetGhostbusterTableData(unsigned short& value);
    // Entries carry 15 bits, so meaningful values run from 0 to 0x7FFF although the parameter type
    // can hold 0xFFFF.
    virtual EKVStatus SetGhostbusterTableData(unsigned address, unsigned short value);
    virtual EKVStatus GetGhostbusterTableData(unsigned address, unsigned short& value);
    // The zone is an unsigned char, so a larger number is cut down before any check can see it:
    // 256 arrives as zone 0.
    virtual EKVStatus SetGhostbusterTableData(VLK4GhostbusterRealDComponentSelect component,
                                              unsigned char zone, unsigned short value);
    virtual EKVStatus GetGhostbusterTableData(VLK4GhostbusterRealDComponentSelect component,
                                              unsigned char zone, unsigned short& value);
    // count entries from start through the auto-incrementing port; the auto increment is left as it was
    // found, also when the load fails.
    virtual EKVStatus SetGhostbusterTableData(unsigned start, unsigned count, unsigned short* values);
    // The array must have room for count entries, since the pointer carries no length. The run has
    // to stay inside the 96 entries: start 64 with count 32 ends at address 95, the last one.
    virtual EKVStatus GetGhostbusterTableData(unsigned start, unsigned count, unsigned short* values);
    virtual EKVStatus SetPostProcessorCSCBypassEnable(bool enable);
    virtual EKVStatus GetPostProcessorCSCBypassEnable(bool& enable);
    // The eye chooses which of the two matrices is meant, so a full Dolby setup takes one call per
    // eye.
    virtual EKVStatus SetDolbyCSC(VLK4Ghostbuster3DChannelSelect eye, VLK4CSCMatrix& matrix);
    virtual EKVStatus GetDolbyCSC(VLK4Ghostbuster3DChannelSelect eye, VLK4CSCMatrix& matrix);
    // The argument type picks the overload: 1.0 or a float comes here, while a plain 1 goes to the
    // int form and is taken as an integer coefficient. An unsigned argument is ambiguous and does
    // not compile.
    virtual EKVStatus SetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, int value);
    virtual EKVStatus SetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, double value);
    virtual EKVStatus SetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, int value);
    // The pointer carries no length; a 3x3 matrix means nine values for the one eye.
    virtual EKVStatus SetDolbyCSC_Coefficients(VLK4Ghostbuster3DChannelSelect eye, double* coefficients);
    // The output variable must be exactly a double or an int, because a non-const reference does
    // not bind through a conversion; its type therefore decides which form is returned.
    virtual EKVStatus GetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_R_X(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_R_Y(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_R_Z(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_G_X(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_G_Y(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_G_Z(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_B_X(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_B_Y(VLK4Ghostbuster3DChannelSelect eye, int& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, double& value);
    virtual EKVStatus GetDolbyCSC_Coefficient_B_Z(VLK4Ghostbuster3DChannelSelect eye, int& value);
    // The caller owns the array and must provide room for all nine values of the matrix.
    virtual EKVStatus GetDolbyCSC_Coefficients(VLK4Ghostbuster3DChannelSelect eye, double* coefficients);
    virtual EKVStatus Set_InputSelect(VLK4Ghostbuster3DChannelSelect eye, unsigned char source);
    virtual EKVStatus Get_InputSelect(VLK4Ghostbuster3DChannelSelect eye, unsigned char& source);
    // An int cannot represent every double, so a coefficient taken through this and back through
    // ConvertCoefIntToFloat may come back slightly changed.
    virtual int ConvertCoefFloatToInt(double value);
    virtual double ConvertCoefIntToFloat(int value);
    virtual int HardwareLimit(int value);
    // Component 1, 2 or 3 and zone 0 .. 31; -4 otherwise.
    virtual EKVStatus GetRealDAddressFromComponentAndZone(VLK4GhostbusterRealDComponentSelect component,
                                                          unsigned char zone, unsigned& address);

private:
    // Takes the integer form only. A double passed here would be truncated by the language, 0.5 to
    // 0, so real values must be converted first.
    EKVStatus WriteCoefficient(VLK4Ghostbuster3DChannelSelect eye, unsigned index, int value);
    EKVStatus ReadCoefficient(VLK4Ghostbuster3DChannelSelect eye, unsigned index, int& value);
    EKVStatus ReadFlag(unsigned word, unsigned shift, bool& flag);
    // The values pointer is const, so one check can serve both loads and reads without touching
    // the array.
    EKVStatus CheckRange(unsigned start, unsigned count, const unsigned short* values);

    unsigned mPreset;
};
