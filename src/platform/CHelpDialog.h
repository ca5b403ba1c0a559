#pragma once

#include <QDialog>
#include <QUrl>

class CBrowserWidget;

// The non-modal "Help" window that a help link opens beside the wizard, with its own browser
// that follows every link. It only shows a page file from the folder of the page that asked.
class CHelpDialog : public QDialog
{
    Q_OBJECT

public:
    // Null when the link names no acceptable page.
    static CHelpDialog* open(QWidget* parent, const QUrl& helpLink);
    // The address of the page a help link shows; empty when it is refused.
    static QUrl helpPageAddress(const QUrl& helpLink);

    CBrowserWidget* browser() const { return m_browser; }

private:
    explicit CHelpDialog(QWidget* parent);

    CBrowserWidget* m_browser = nullptr;
};
