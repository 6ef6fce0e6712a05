#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Oskel's stereo mix-down: two mixers, each with seven speaker locations (left front, right front,
// centre, left rear, right rear, left surround, right surround) that pick a source channel, apply a gain
// and can be marked valid. The centre is written to the left-centre and the right-centre word.
class VLK4AudioMixDownOskelWidget : public VLK4FeatureWidget
{
public:
    VLK4AudioMixDownOskelWidget();

    EKVStatus BuildRegisterIndex() override;

    // A mixer outside 0-1 or a location outside 0-6 (and for the crosspoint a source above 231): the
    // operation's range message on the standard error stream and -4, nothing written. Setters of the centre
    // write the right-centre word first and return its failure, else the left-centre write's status.
    virtual EKVStatus SetCrosspoint(int mixer, unsigned location, unsigned source);
    // The crosspoint code as held (the centre's from the left-centre word).
    virtual EKVStatus GetCrosspoint(int mixer, unsigned location, unsigned& code);
    // A gain outside -36..36: -4 without a message.
    virtual EKVStatus SetGain(int mixer, unsigned location, int g);
    // The step of the held code; -2 (g keeping the code) for a code no step has.
    virtual EKVStatus GetGain(int mixer, unsigned location, int& g);
    virtual EKVStatus SetValid(int mixer, unsigned location, bool valid);
};
