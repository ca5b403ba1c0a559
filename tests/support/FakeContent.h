/*
 * Holds a page as plain maps keyed by field name, which tests fill directly or through the add
 * helpers and which the interface methods then read and change. Text, select and choice setters
 * log the name in writes before looking it up, so a write to an absent field still shows there.
 * The unnamed parameters of the interface are ignored, so a name alone picks the field. Multiple
 * selected or checked values travel as one comma-separated string.
 */
#pragma once

#include "pages/CBlankContent.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// An in-memory document with the semantics of the page-content interface: text fields, select
// lists (options and selection), check boxes or radio buttons, anchors and other named elements.
// A name the page lacks reads as "" and a write to it changes nothing. Counts the live objects,
// so that a test can see who frees the content the browser hands out.
class FakeContent : public CBlankContent
{
public:
    struct Option
    {
        QString value;
        QString text;
        bool selected = false;
    };
    struct Choice
    {
        QString value;
        bool checked = false;
    };

    FakeContent() { ++s_alive; }
    // Copying is disabled because an implicit copy would skip the increment but still run the
    // decrement, throwing the live count off.
    FakeContent(const FakeContent&) = delete;
    FakeContent& operator=(const FakeContent&) = delete;
    ~FakeContent() override { --s_alive; }
    // Shared by all instances in the process; it returns to its earlier value once every object
    // created since then is deleted.
    static inline int s_alive = 0;

    QString title;
    QString source;
    QMap<QString, QString> texts;
    QMap<QString, QList<Option>> selects;
    QMap<QString, QList<Choice>> choices;
    QSet<QString> elements;   // named elements that hold no value, such as forms
    QMap<QString, QString> anchorHrefs;
    QMap<QString, QString> anchorContents;
    QStringList writes;       // every field name written, present or not

    // Replaces any list already stored under the name. The argument selected is a zero-based
    // position, and the default -1 matches none, leaving nothing selected.
    void addSelect(const QString& name, const QList<QPair<QString, QString>>& options, int selected = -1)
    {
        QList<Option> list;
        for (int i = 0; i < options.size(); ++i)
            list.append({options[i].first, options[i].second, i == selected});
        selects[name] = list;
    }
    void select(const QString& name, int position)
    {
        for (int i = 0; i < selects[name].size(); ++i)
            selects[name][i].selected = i == position;
    }
    QString selectedValue(const QString& name) const { return marked(selects.value(name), &Option::selected); }
    void addChoices(const QString& name, const QStringList& values, const QString& checked = QString())
    {
        QList<Choice> list;
        for (const QString& v : values)
            list.append({v, v == checked});
        choices[name] = list;
    }
    QString checkedValues(const QString& name) const { return marked(choices.value(name), &Choice::checked); }

    QString getTextValue(const QString&, const QString& name, long) override { return texts.value(name); }
    void setTextValue(const QString&, const QString& name, const QString& value, long) override
    {
        writes << name;
        if (texts.contains(name))
            texts[name] = value;
    }
    // With options a, b, c and the last two selected, returns "b,c", joins their texts the same
    // way into text and sets index to 1, the first selected position. With no selection index
    // becomes -1; for an unknown name text is cleared but index stays untouched.
    QString getSelectValue(const QString&, const QString& name, QString& text, long* index) override
    {
        text.clear();
        if (!selects.contains(name))
            return QString();
        long first = -1;
        QStringList values, labels;
        const QList<Option>& list = selects[name];
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i].selected)
                continue;
            if (first == -1)
                first = i;
            values << list[i].value;
            labels << list[i].text;
        }
        if (index)
            *index = first;
        text = labels.join(QLatin1Char(','));
        return values.join(QLatin1Char(','));
    }
    void setSelectValue(const QString&, const QString& name, const QString& value, long) override
    {
        writes << name;
        if (!selects.contains(name))
            return;
        QList<Option>& list = selects[name];
        for (int i = 0; i < list.size(); ++i) {
            // An option matches when its value occurs anywhere in the given string. The empty
            // check is needed because every string contains the empty one. Each match clears the
            // earlier one, so "12" against options "1" and "2" ends with only "2" selected;
            // without a match the old selection stays.
            if (!list[i].value.isEmpty() && value.contains(list[i].value)) {
                for (Option& o : list)
                    o.selected = false;
                list[i].selected = true;
            }
        }
    }
    QString getMultiChoices(const QString&, const QString& name, long) override { return checkedValues(name); }
    void setMultiChoices(const QString&, const QString& name, const QString& values, long) override
    {
        writes << name;
        if (!choices.contains(name))
            return;
        // Recomputes every box, so those not named are unchecked. Matching is by substring: "12"
        // checks "1", "2" and "12" alike.
        for (Choice& c : choices[name])
            c.checked = !c.value.isEmpty() && values.contains(c.value);
    }
    // Anchor setters store under any name, without a presence check or an entry in writes.
    void setAnchorHref(const QString&, const QString& name, const QString& href) override { anchorHrefs[name] = href; }
    void setAnchorContent(const QString&, const QString& name, const QString& html) override
    {
        anchorContents[name] = html;
    }
    void getPageTitle(QString& t) override { t = title; }
    bool findElementbyName(const QString& name) override
    {
        return elements.contains(name) || texts.contains(name) || selects.contains(name) || choices.contains(name);
    }
    QString getPageSource() override { return source; }

private:
    // The member pointer picks which flag to test, letting options and choices share one loop;
    // values keep their list order.
    template <class Item>
    static QString marked(const QList<Item>& items, bool Item::*flag)
    {
        QStringList values;
        for (const Item& item : items)
            if (item.*flag)
                values << item.value;
        return values.join(QLatin1Char(','));
    }
};
