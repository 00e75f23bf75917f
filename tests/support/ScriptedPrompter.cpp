/*
 * Every prompt first records its kind and text, then takes the next queued answer through next.
 * When the queue is empty, next fails the test and returns an invalid QVariant. The yes/no
 * questions also store their default button by text, replacing the one from an earlier question
 * with the same text. Path and date picks turn an empty or invalid answer into nullopt, and choose
 * turns an invalid answer into -1.
 */
#include "ScriptedPrompter.h"

#include <QTest>

namespace tovan::test {

QStringList ScriptedPrompter::texts() const {
    QStringList out;
    for (const QString& s : m_shown)
        out << s.mid(s.indexOf(QLatin1String(": ")) + 2);
    return out;
}

QVariant ScriptedPrompter::next(const QString& kind, const QString& text) {
    // Recording comes before the dequeue, so an unexpected prompt still appears in shown().
    record(kind, text);
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected %1: %2").arg(kind, text)), __FILE__, __LINE__);
        return {};
    }
    return m_answers.dequeue();
}

bool ScriptedPrompter::confirm(const QString& text, Default byDefault) {
    m_defaults.insert(text, byDefault);
    return next(QStringLiteral("confirm"), text).toBool();
}
bool ScriptedPrompter::okAbort(const QString& text, Default byDefault) {
    m_defaults.insert(text, byDefault);
    return next(QStringLiteral("okAbort"), text).toBool();
}
bool ScriptedPrompter::okCancel(const QString& text, Default byDefault) {
    m_defaults.insert(text, byDefault);
    return next(QStringLiteral("okCancel"), text).toBool();
}

std::optional<QString> ScriptedPrompter::nextPath(const QString& kind, const QString& caption) {
    const QString path = next(kind, caption).toString();
    // An empty queue's invalid answer also converts to an empty string, so it reads as Cancel
    // here.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> ScriptedPrompter::openFile(const QString& caption, const QString&, const QString&) {
    return nextPath(QStringLiteral("openFile"), caption);
}
std::optional<QString> ScriptedPrompter::saveFile(const QString& caption, const QString&, const QString&) {
    return nextPath(QStringLiteral("saveFile"), caption);
}
std::optional<QString> ScriptedPrompter::pickFolder(const QString& caption, const QString&) {
    return nextPath(QStringLiteral("pickFolder"), caption);
}
std::optional<QDate> ScriptedPrompter::pickDate(const QString& caption, const QDate&) {
    const QDate d = next(QStringLiteral("pickDate"), caption).toDate();
    if (!d.isValid())
        return std::nullopt;
    return d;
}

int ScriptedPrompter::choose(const QString& text, const QStringList& choices) {
    // The recorded text carries the choices, e.g. "Pick [A | B]", so saw() needs that full form.
    const QVariant a = next(QStringLiteral("choose"), text + QLatin1String(" [") + choices.join(QLatin1String(" | ")) +
                                                          QLatin1Char(']'));
    return a.isValid() ? a.toInt() : -1;
}

} // namespace tovan::test
