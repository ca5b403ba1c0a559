#pragma once

#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The library's copy of one document's named elements, as the document last sent them, with the
// library's own changes applied on top: reads by name are answered from it without asking the
// page, also where the page cannot answer (inside the engine's navigation callback).
class DocumentModel
{
public:
    struct Option
    {
        qint64 position = -1;
        QString value;
        QString html;
        bool selected = false;
    };

    struct Element
    {
        bool isText = false;
        bool isPassword = false;
        bool isInput = false;
        bool isTextArea = false;
        // An input's type, lower case.
        QString type;
        bool checked = false;
        bool inForm = false;
        bool isTitle = false;
        // 0: no list, 1: a single-choice list, 2: a multiple-choice list.
        int listKind = 0;
        QString value;
        QString formName;
        QList<Option> options;
    };

    // An invalid model for text that is no snapshot.
    static DocumentModel fromSnapshot(const QString& text);

    bool isValid() const { return m_valid; }
    QString documentId() const { return m_documentId; }
    QString address() const { return m_address; }
    quint64 appliedChanges() const { return m_applied; }

    const Element* element(const QString& name, long idx) const;
    bool hasName(const QString& name) const { return m_byName.contains(name); }
    bool hasForm(const QString& name) const { return m_forms.contains(name); }
    QString textValue(const QString& name, long idx) const;
    QString selectValue(const QString& name, QString& text, long* index) const;
    QString multiChoices(const QString& form, const QString& name) const;
    QString title() const { return m_title; }
    // Known only for a division the library has written itself.
    std::optional<QString> divContent(const QString& id) const;

    // Applies one of the page operations (setTextValue, setSelectValue, ...) with the arguments the
    // page gets; the others change nothing here.
    void apply(const QString& op, const QJsonArray& args);

private:
    bool m_valid = false;
    QString m_documentId;
    QString m_address;
    quint64 m_applied = 0;
    QHash<QString, QList<Element>> m_byName;
    QStringList m_forms;
    QString m_title;
    QString m_titleId;
    QHash<QString, QString> m_divs;
};
