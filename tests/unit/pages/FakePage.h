#pragma once

#include "platform/IContentController.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

// An in-memory document with the semantics of the page-content interface: text fields, select
// lists (options and selection) and check boxes or radio buttons of the form "KTForm".
class FakePage : public IContentController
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

    QString title;
    QMap<QString, QString> texts;
    QMap<QString, QList<Option>> selects;
    QMap<QString, QList<Choice>> choices;
    QStringList writes;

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
    QString selectedValue(const QString& name) const
    {
        QStringList values;
        for (const Option& o : selects.value(name))
            if (o.selected)
                values << o.value;
        return values.join(QLatin1Char(','));
    }
    void addChoices(const QString& name, const QStringList& values, const QString& checked = QString())
    {
        QList<Choice> list;
        for (const QString& v : values)
            list.append({v, v == checked});
        choices[name] = list;
    }
    QString checkedValues(const QString& name) const
    {
        QStringList values;
        for (const Choice& c : choices.value(name))
            if (c.checked)
                values << c.value;
        return values.join(QLatin1Char(','));
    }

    QString getTextValue(const QString&, const QString& name, long) override { return texts.value(name); }
    void setTextValue(const QString&, const QString& name, const QString& value, long) override
    {
        writes << name;
        if (texts.contains(name))
            texts[name] = value;
    }
    QString getSelectValue(const QString&, const QString& name, QString& text, long* index) override
    {
        text.clear();
        if (!selects.contains(name))
            return QString();
        *index = -1;
        QStringList values, labels;
        const QList<Option>& list = selects[name];
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i].selected)
                continue;
            if (*index == -1)
                *index = i;
            values << list[i].value;
            labels << list[i].text;
        }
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
        for (Choice& c : choices[name])
            c.checked = !c.value.isEmpty() && values.contains(c.value);
    }
    QString getDivContent(QString, long) override { return QString(); }
    void setDivContent(const QString&, const QString&, long) override {}
    void setAnchorHref(const QString&, const QString&, const QString&) override {}
    void setAnchorContent(const QString&, const QString&, const QString&) override {}
    void setStyle(const QString&, const QString&, const QString&) override {}
    void getPageTitle(QString& t) override { t = title; }
    bool findElementbyName(const QString& name) override
    {
        return texts.contains(name) || selects.contains(name) || choices.contains(name);
    }
    bool submitForm(const QString&) override { return false; }
    IContentController* getFrameContent(const QString&) override { return nullptr; }
    QString getPageSource() override { return QString(); }
};
