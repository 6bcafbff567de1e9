// Every help context the program opens has its own page: a context without one shows the index, which
// leaves the user where he started. The contexts are read from the sources in the forms the program
// names them: the help button of a message box (or a constant naming a context), a list's deletion
// question, the pages of a record window and the tabs of the movement windows.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

const QString kSource = QStringLiteral(TESSARO_SOURCE_DIR);

QString contents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The arguments of each call of FUNCTION in TEXT, split at the commas of the call's own level.
QList<QStringList> callArguments(const QString &text, const QString &function)
{
    QList<QStringList> calls;
    const QRegularExpression start(QStringLiteral("\\b%1\\(").arg(function));
    for (auto it = start.globalMatch(text); it.hasNext();) {
        qsizetype i = it.next().capturedEnd();
        int depth = 1;
        bool quoted = false;
        QStringList args{QString()};
        for (; i < text.size() && depth > 0; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('"') && text[i - 1] != QLatin1Char('\\'))
                quoted = !quoted;
            if (!quoted) {
                if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
                    ++depth;
                else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
                    --depth;
                if (depth == 1 && c == QLatin1Char(',')) {
                    args << QString();
                    continue;
                }
            }
            if (depth > 0)
                args.last() += c;
        }
        for (QString &a : args)
            a = a.trimmed();
        calls << args;
    }
    return calls;
}

// A literal number, or a named constant of the same file.
int contextValue(const QString &text, const QString &argument)
{
    bool ok = false;
    const int literal = argument.toInt(&ok);
    if (ok)
        return literal;
    const QRegularExpression constant(
        QStringLiteral("constexpr int %1 = (\\d+);").arg(QRegularExpression::escape(argument)));
    const auto m = constant.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSet<int> contextsOf(const QString &text)
{
    QSet<int> found;
    for (const QStringList &args : callArguments(text, QStringLiteral("MsgBox")))
        if (args.size() >= 4 && contextValue(text, args[3]) > 0)
            found << contextValue(text, args[3]);
    for (const QStringList &args : callArguments(text, QStringLiteral("setHelp")))
        for (const QString &a : args)
            if (contextValue(text, a) > 0)
                found << contextValue(text, a);
    // A help context named as a constant and handed on.
    const QRegularExpression named(QStringLiteral("constexpr int k\\w*Help\\w* = (\\d+);"));
    for (auto it = named.globalMatch(text); it.hasNext();)
        found << it.next().captured(1).toInt();
    const QRegularExpression deletion(QStringLiteral("deleteHelpContext = (\\d+);"));
    for (auto it = deletion.globalMatch(text); it.hasNext();)
        found << it.next().captured(1).toInt();
    // The pages of a record window: {caption, context} pairs, and the condominium kinds' three pages.
    const QRegularExpression page(QStringLiteral("\\{QStringLiteral\\(\"[^\"]*\"\\), (\\d+)\\}"));
    for (auto it = page.globalMatch(text); it.hasNext();)
        found << it.next().captured(1).toInt();
    const QRegularExpression kindPages(QStringLiteral("\\{(\\d+), (\\d+), (\\d+)\\}, QStringLiteral\\(\"A"));
    for (auto it = kindPages.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        for (int i = 1; i <= 3; ++i)
            found << m.captured(i).toInt();
    }
    return found;
}

TEST(HelpPages, EveryContextTheProgramOpensHasItsPage)
{
    QSet<int> contexts;
    for (QDirIterator it(kSource + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        contexts += contextsOf(contents(it.next()));
    // The reader of the sources must see the known forms, or it proves nothing.
    for (int known : {85, 97, 153, 163, 175, 193})
        EXPECT_TRUE(contexts.contains(known)) << known;
    contexts.remove(0);  // the index itself
    for (int context : contexts) {
        const QString page = kSource + QStringLiteral("/help/%1.html").arg(context);
        EXPECT_TRUE(QFileInfo::exists(page)) << "no page for help context " << context;
        const QString html = contents(page);
        EXPECT_TRUE(html.contains(QStringLiteral("<h1>")) && html.contains(QStringLiteral("index.html")))
            << context << ": a page has a heading and leads back to the index";
    }
}

}  // namespace
