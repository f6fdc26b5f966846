#ifndef SUPPORTDIALOG_H
#define SUPPORTDIALOG_H

#include "messagedialog.h"

// Where to find tutorials and guides, and how to report a fault.
class SupportDialog : public MessageDialog {
    Q_OBJECT

public:
    explicit SupportDialog(QWidget* parent = nullptr);

private:
    void addCenteredText(QString text);
    void addLink(QString address, QString text);
};

#endif
