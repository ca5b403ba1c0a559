/*
 * Polls on a timer, which also fires inside the nested event loop of a modal box, so a test
 * blocked in such a call gets its answer and continues. The event loop must run for anything to be
 * answered.
 */
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every application-modal message box with the given button, innermost first, and
// keeps the title and text of each.
class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Recorded before the click, since closing may destroy the box.
            titles << box->windowTitle();
            texts << box->text();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->done(answer);
        });
        m_timer.start();
    }

    int count() const { return texts.size(); }
    // Before the first box the index is -1, and value() then yields an empty string.
    QString lastText() const { return texts.value(texts.size() - 1); }
    QString lastTitle() const { return titles.value(titles.size() - 1); }

    QStringList titles;
    QStringList texts;

private:
    QTimer m_timer;
};
