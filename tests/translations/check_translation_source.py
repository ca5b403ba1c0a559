#!/usr/bin/env python3
"""Checks the generated translation source against the library's sources and the sample's German
translation against the generated source.

    check_translation_source.py SRC_DIR GENERATED_TS GERMAN_TS

Every text that the sources translate (tr, QObject::tr, QCoreApplication::translate,
QT_TRANSLATE_NOOP3) must be in the generated file under its context and "IDS_" identifier; a
translate call on anything but literals is an error, since lupdate cannot see its text. The German
file must hold every message of the generated one, so that it is never behind the sources."""
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

S = r'"((?:[^"\\]|\\.)*)"'
OPT = r'(?:\s*,\s*' + S + r')?'
# pattern, context (a group number or a fixed name), source group, comment group
LITERAL_CALLS = [
    (re.compile(r'QCoreApplication::translate\(\s*' + S + r'\s*,\s*' + S + OPT + r'\s*\)'), 1, 2, 3),
    (re.compile(r'QT_TRANSLATE_NOOP3\(\s*' + S + r'\s*,\s*' + S + r'\s*,\s*' + S + r'\s*\)'), 1, 2, 3),
    (re.compile(r'QObject::tr\(\s*' + S + OPT + r'\s*\)'), 'QObject', 1, 2),
    (re.compile(r'(?<![:\w])tr\(\s*' + S + OPT + r'\s*\)'), None, 1, 2),
]
ANY_CALL = re.compile(r'QCoreApplication::translate\(|QT_TRANSLATE_NOOP3\(|QObject::tr\(|(?<![:\w])tr\(')
ESCAPES = {'n': '\n', 't': '\t', '"': '"', '\\': '\\'}


def unescape(text):
    return re.sub(r'\\(.)', lambda m: ESCAPES.get(m.group(1), m.group(0)), text or '')


def messages(ts_path):
    found = set()
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            found.add((name, message.findtext('source'), message.findtext('comment') or ''))
    return found


def source_errors(path, generated, generated_path):
    # Adjacent literals ("a" "b") are one text, as the compiler joins them.
    text = re.sub(r'"\s*\n\s*"', '', path.read_text(encoding='utf-8'))
    classes = set(re.findall(r'^(\w+)::~?\w+\(', text, re.M))
    errors = []
    literal_at = set()
    for pattern, context, source, comment in LITERAL_CALLS:
        for m in pattern.finditer(text):
            if m.start() in literal_at:
                continue
            literal_at.add(m.start())
            contexts = [m.group(context)] if isinstance(context, int) else [context] if context else sorted(classes)
            wanted = [(c, unescape(m.group(source)), unescape(m.group(comment))) for c in contexts]
            if not any(w in generated for w in wanted):
                errors.append(f'{path}: {wanted[0] if wanted else m.group(0)} is not in {generated_path}')
    # A call on variables is fine where the file marks its texts for lupdate.
    marked = 'QT_TRANSLATE_NOOP3(' in text
    for m in ANY_CALL.finditer(text):
        if m.start() not in literal_at and not marked:
            line = text.count('\n', 0, m.start()) + 1
            errors.append(f'{path}:{line}: a translated text that is not a literal (mark it with QT_TRANSLATE_NOOP3)')
    return errors


def main(src_dir, generated_path, german_path):
    generated = messages(generated_path)
    errors = []
    for path in sorted(Path(src_dir).rglob('*')):
        if path.suffix in ('.cpp', '.h'):
            errors += source_errors(path, generated, generated_path)
    for context in ('CPortalWnd', 'ProxyUserCrendential', 'QObject'):
        if not any(k[0] == context for k in generated):
            errors.append(f'{generated_path}: no context {context}')
    for key in sorted(generated - messages(german_path)):
        errors.append(f'{german_path}: {key} is missing (cmake --build build --target kantrel_update_translations)')
    for e in errors:
        print(e)
    print(f'{len(generated)} messages checked, {len(errors)} problems')
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(*sys.argv[1:4]))
