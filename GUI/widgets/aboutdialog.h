#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include "messagedialog.h"

// The program's name, logo and version.
class AboutDialog : public MessageDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

#endif
