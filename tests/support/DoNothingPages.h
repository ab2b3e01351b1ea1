#pragma once
// Do-nothing versions of page interfaces (calibdata/PageServices.h), for a test page that
// must play a role whose operations the test does not look at. The interfaces themselves
// have no defaults, so a real page that forgets an operation does not compile; a test
// takes these instead:
//
//   class MenuPage : public skmtest::DoNothingMainMenu<shell::PageOf<pages::MainMenuPage>> { ... };
//
// Base is the class that derives from the interface (and gives BringToFront).
#include "calibdata/PageServices.h"

#include <string>

namespace skmtest {

template <class Base>
class DoNothingMainMenu : public Base {
public:
    using Base::Base;
    void cmdEditSetup_Click() override {}
    void cmdCalLoadCell_Click() override {}
    void cmdRefCalDefAccel_Click() override {}
    void cmdRelativeCal_Click() override {}
    void SetEditSetupColour(calibdata::pages::Colour) override {}
    void SetCalLoadCellEnabled(bool) override {}
    void SetCalLoadCellColour(calibdata::pages::Colour) override {}
    void SetRefCalDefAccelEnabled(bool) override {}
    void SetRefCalDefAccelColour(calibdata::pages::Colour) override {}
    void SetStatusFrameVisible(bool) override {}
    void SetAnnualFrameVisible(bool) override {}
    void SetReferenceFrameVisible(bool) override {}
    void SetMonthlyFrameVisible(bool) override {}
    void SetRelativeCalEnabled(bool) override {}
    void SetCalAccelerometerColour(calibdata::pages::Colour) override {}
    void SetFWDDocColour(calibdata::pages::Colour) override {}
    calibdata::pages::Colour CalAccelerometerColour() const override {
        return calibdata::pages::ColourWindowBackground;
    }
    void cmdCalAccelerometer_Click() override {}
    void MoveMonthlyFrameUp() override {}
};

template <class Base>
class DoNothingStart : public Base {
public:
    using Base::Base;
    void cmdRelativeCal_Click() override {}
    void SetReviewMode(bool) override {}
    void SetInterimButtonsEnabled(bool) override {}
    void SetReadCalCenterEnabled(bool) override {}
    void HideOperationsForAWhile(int) override {}
};

template <class Base>
class DoNothingMaster : public Base {
public:
    using Base::Base;
    void SetSetupMenuEnabled(bool) override {}
    void SetLoadCellMenuEnabled(bool) override {}
    void SetSensorsMenuEnabled(bool) override {}
    void SetCaption(const std::string&) override {}
    void EndProgram() override {}
};

}  // namespace skmtest
