#pragma once
// The settings dialog ("Configuration"): the default folders, the default file type and the
// JILS defaults. OK stores them in the settings, which are written when the program ends;
// they apply from the next start.
#ifndef Q_MOC_RUN
#include "converter/ConverterSettings.h"
#endif

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velkorn {

class frmConfiguration : public QDialog {
    Q_OBJECT
public:
    explicit frmConfiguration(ConverterSettings& settings, QWidget* parent = nullptr);

    // The type OK would store.
    std::int32_t ChosenType() const { return chosenType_; }

    QLineEdit* txtInputPath = nullptr;
    QLineEdit* txtHistoryPath = nullptr;
    QLineEdit* txtConfigPath = nullptr;
    QPushButton* cmdBrowseInput = nullptr;
    QPushButton* cmdBrowseHistory = nullptr;
    QPushButton* cmdBrowseConfig = nullptr;
    QGroupBox* fraFileType = nullptr;
    QGroupBox* fraJILSDefaults = nullptr;
    QLineEdit* txtJILSLoadPlateRadi = nullptr;
    QComboBox* cboJILSNumSensors = nullptr;
    QLineEdit* txtJILSXAxis = nullptr;
    QLineEdit* txtJILSYAxis = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;  // Escape and the title bar's close: Cancel

private:
    void fillFromSettings();
    void optionClicked(std::int32_t code);
    void sensorCountChosen(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    ConverterSettings& settings_;
    std::int32_t chosenType_ = 0;
};

}  // namespace velkorn
