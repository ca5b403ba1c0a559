#pragma once

#include "platform/IContentController.h"

// A document without fields: every read is empty, every write changes nothing. Stands in for
// the page while a fresh handler has not yet seen a load of its own.
class CBlankContent : public IContentController
{
public:
    QString getTextValue(const QString&, const QString&, long) override { return QString(); }
    void setTextValue(const QString&, const QString&, const QString&, long) override {}
    QString getSelectValue(const QString&, const QString&, QString& text, long*) override
    {
        text.clear();
        return QString();
    }
    void setSelectValue(const QString&, const QString&, const QString&, long) override {}
    QString getMultiChoices(const QString&, const QString&, long) override { return QString(); }
    void setMultiChoices(const QString&, const QString&, const QString&, long) override {}
    QString getDivContent(QString, long) override { return QString(); }
    void setDivContent(const QString&, const QString&, long) override {}
    void setAnchorHref(const QString&, const QString&, const QString&) override {}
    void setAnchorContent(const QString&, const QString&, const QString&) override {}
    void setStyle(const QString&, const QString&, const QString&) override {}
    void getPageTitle(QString& title) override { title.clear(); }
    bool findElementbyName(const QString&) override { return false; }
    bool submitForm(const QString&) override { return false; }
    IContentController* getFrameContent(const QString&) override { return nullptr; }
    QString getPageSource() override { return QString(); }
};
