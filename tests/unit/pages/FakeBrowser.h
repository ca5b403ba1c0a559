#pragma once

#include "platform/CBrowserWidget.h"
#include "platform/IContentController.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// A page whose fields are a table: what a handler reads and writes, without a browser.
class FakeContent : public IContentController
{
public:
    QHash<QString, QString> fields;   // name -> value, in any form
    QSet<QString> elements;           // names findElementbyName knows besides the fields
    QHash<QString, QString> anchorHrefs;
    QHash<QString, QString> anchorContents;
    QString title;
    QString source;

    QString getTextValue(const QString&, const QString& name, long) override { return fields.value(name); }
    void setTextValue(const QString&, const QString& name, const QString& value, long) override { fields[name] = value; }
    QString getSelectValue(const QString&, const QString& name, QString& text, long* index) override
    {
        text = fields.value(name);
        if (index)
            *index = fields.contains(name) ? 0 : -1;
        return fields.value(name);
    }
    void setSelectValue(const QString&, const QString& name, const QString& value, long) override { fields[name] = value; }
    QString getMultiChoices(const QString&, const QString& name, long) override { return fields.value(name); }
    void setMultiChoices(const QString&, const QString& name, const QString& values, long) override { fields[name] = values; }
    QString getDivContent(QString id, long) override { return fields.value(id); }
    void setDivContent(const QString& id, const QString& html, long) override { fields[id] = html; }
    void setAnchorHref(const QString&, const QString& name, const QString& href) override { anchorHrefs[name] = href; }
    void setAnchorContent(const QString&, const QString& name, const QString& html) override { anchorContents[name] = html; }
    void setStyle(const QString&, const QString&, const QString&) override {}
    void getPageTitle(QString& t) override { t = title; }
    bool findElementbyName(const QString& name) override { return elements.contains(name) || fields.contains(name); }
    bool submitForm(const QString&) override { return true; }
    IContentController* getFrameContent(const QString&) override { return nullptr; }
    QString getPageSource() override { return source; }
};

// Records where the wizard sends the browser.
class FakeBrowser : public CBrowserWidget
{
public:
    using CBrowserWidget::CBrowserWidget;

    QStringList navigated;
    int printed = 0;
    QStringList mails;
    bool mailResult = true;

    void navigate(const QString& url) override { navigated << url; }
    void refresh() override {}
    IContentController* getContent() override { return new FakeContent; }
    bool printHTMLPage() override { ++printed; return true; }
    bool sendMail(const QString& to, const QString& subject, const QString&, const QString& attachment) override
    {
        mails << to + QLatin1Char('|') + subject + QLatin1Char('|') + attachment;
        return mailResult;
    }
    void resizeControl(int, int) override {}
};
