#pragma once

#include <QString>

// Access to one loaded document. Fields are addressed by the name attribute and an index from 0;
// the form name matters only to getMultiChoices and setMultiChoices. Every call acts on the page
// at once, so a get after a set reads the new state. A name the page lacks reads as "" and a set
// on it changes nothing.
class IContentController
{
public:
    virtual ~IContentController() = default;

    virtual QString getTextValue(const QString& form, const QString& name, long idx) = 0;
    virtual void setTextValue(const QString& form, const QString& name, const QString& value, long idx) = 0;
    // Comma-joined values of the selected options; text gets their labels, index the first position
    // (-1 when nothing is selected, untouched when the list does not exist).
    virtual QString getSelectValue(const QString& form, const QString& name, QString& text, long* index) = 0;
    virtual void setSelectValue(const QString& form, const QString& name, const QString& value, long idx) = 0;
    virtual QString getMultiChoices(const QString& form, const QString& name, long idx) = 0;
    virtual void setMultiChoices(const QString& form, const QString& name, const QString& values, long idx) = 0;
    virtual QString getDivContent(QString id, long idx) = 0;
    virtual void setDivContent(const QString& id, const QString& html, long idx) = 0;
    virtual void setAnchorHref(const QString& form, const QString& name, const QString& href) = 0;
    virtual void setAnchorContent(const QString& form, const QString& name, const QString& html) = 0;
    virtual void setStyle(const QString& form, const QString& id, const QString& css) = 0;
    virtual void getPageTitle(QString& title) = 0;
    virtual bool findElementbyName(const QString& name) = 0;
    virtual bool submitForm(const QString& name) = 0;
    // A new object on the named frame's document, owned by the caller; null without such a frame.
    virtual IContentController* getFrameContent(const QString& name) = 0;
    virtual QString getPageSource() = 0;
};
