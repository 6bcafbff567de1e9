#include "listingfile.h"

#include "platform/cp1252.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace listingfile {

namespace {

const QString kTwoBlanks = QStringLiteral("  ");

// Room left in a file name for the temporary name's own ending.
constexpr int kTemporaryEnding = 8;
constexpr int kMaxNameBytes = 255;

bool isControl(QChar c) { return c.category() == QChar::Other_Control; }

// A control character inside a text (a line break in a description) would break the line structure.
QString withoutControls(QString text)
{
    for (QChar &c : text)
        if (isControl(c))
            c = QLatin1Char(' ');
    return text;
}

QString cleanPart(const QString &part)
{
    QString out;
    for (const QChar c : NomeFileValido(part))
        if (!isControl(c) && c != QLatin1Char('/') && c != QLatin1Char('\\') && c != QDir::separator())
            out.append(c);
    return out;
}

// The text between the gaps of two blanks around position `at`: the cell or name the character is in.
QString textAround(const QString &line, qsizetype at)
{
    qsizetype from = line.lastIndexOf(kTwoBlanks, at);
    from = from < 0 ? 0 : from + 2;
    qsizetype to = line.indexOf(kTwoBlanks, at);
    if (to < 0)
        to = line.size();
    return line.mid(from, to - from).trimmed();
}

}  // namespace

QString folderPath(Folder folder)
{
    return programFolder() + (folder == Folder::Preventivi ? QStringLiteral("/PREVENTIVI") : QStringLiteral("/CONSUNTIVI"));
}

QString fileName(const QStringList &parts, const QString &suffix)
{
    QStringList cleaned;
    for (const QString &p : parts)
        cleaned << cleanPart(p);
    // Too long a name is cut in its longest part, so that the year and the suffix still tell files apart.
    const int room = kMaxNameBytes - kTemporaryEnding - int(cleanPart(suffix).toUtf8().size());
    while (cleaned.join(QLatin1Char(' ')).toUtf8().size() > room) {
        const auto longest = std::max_element(cleaned.begin(), cleaned.end(),
                                              [](const QString &a, const QString &b) { return a.size() < b.size(); });
        if (longest == cleaned.end() || longest->isEmpty())
            break;
        longest->chop(longest->size() > 1 && longest->back().isLowSurrogate() ? 2 : 1);
    }
    QString name = cleaned.join(QLatin1Char(' ')) + cleanPart(suffix);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name;
}

QString filePath(Folder folder, const QStringList &parts, const QString &suffix)
{
    return folderPath(folder) + QLatin1Char('/') + fileName(parts, suffix);
}

QString number(double value, int decimals)
{
    QString text = QString::number(Arrotonda(value, decimals), 'f', decimals);
    bool zero = true;
    for (const QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            zero = false;
    if (zero && text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

Listing::Listing(int leftWidth, std::vector<std::vector<int>> minimumWidths)
    : leftWidth_(leftWidth), minimum_(std::move(minimumWidths))
{
    for (auto &parts : minimum_)
        if (parts.empty())
            parts.push_back(0);
}

void Listing::addFree(const QString &line) { lines_.push_back({true, withoutControls(line), {}, {}}); }

void Listing::addRow(const QString &left, std::vector<Cell> cells, const std::optional<QString> &ending)
{
    for (Cell &c : cells) {
        c.text = withoutControls(c.text);
        c.ending = withoutControls(c.ending);
        for (QString &p : c.parts)
            p = withoutControls(p).trimmed();
    }
    if (cells.size() > minimum_.size())
        cells.resize(minimum_.size());
    lines_.push_back({false, withoutControls(left), std::move(cells),
                      ending ? std::optional<QString>(withoutControls(*ending)) : std::nullopt});
}

std::vector<std::vector<int>> Listing::widths() const
{
    std::vector<std::vector<int>> w = minimum_;
    for (const Line &line : lines_) {
        if (line.free)
            continue;
        for (size_t c = 0; c < line.cells.size(); ++c) {
            const Cell &cell = line.cells[c];
            if (cell.kind != Cell::Kind::Numbers)
                continue;
            for (size_t p = 0; p < w[c].size() && p < size_t(cell.parts.size()); ++p)
                w[c][p] = std::max(w[c][p], int(cell.parts[qsizetype(p)].size()));
        }
    }
    // Whole texts and endings widen the column's last part.
    for (const Line &line : lines_) {
        if (line.free)
            continue;
        for (size_t c = 0; c < line.cells.size(); ++c) {
            const Cell &cell = line.cells[c];
            if (cell.kind != Cell::Kind::Text)
                continue;
            const int needed = int(cell.ending.size()) + (cell.whole ? int(cell.text.size()) : 0);
            int total = int(w[c].size()) - 1;
            for (int part : w[c])
                total += part;
            if (needed > total)
                w[c].back() += needed - total;
        }
    }
    return w;
}

std::vector<int> Listing::partWidths(int column) const { return widths().at(size_t(column)); }

int Listing::columnWidth(int column) const
{
    const std::vector<int> parts = partWidths(column);
    int total = int(parts.size()) - 1;
    for (int p : parts)
        total += p;
    return total;
}

QString Listing::layout(const Line &line, const std::vector<std::vector<int>> &widths) const
{
    if (line.free)
        return line.text;
    QString out = AllineaSinistra(line.text, leftWidth_);
    for (size_t c = 0; c < line.cells.size(); ++c) {
        const std::vector<int> &parts = widths[c];
        int total = int(parts.size()) - 1;
        for (int p : parts)
            total += p;
        const Cell &cell = line.cells[c];
        out += kTwoBlanks;
        switch (cell.kind) {
        case Cell::Kind::Blank:
            out += QString(total, QLatin1Char(' '));
            break;
        case Cell::Kind::Text:
            out += AllineaSinistra(cell.text, total - int(cell.ending.size())) + cell.ending;
            break;
        case Cell::Kind::Fill:
            out += QString(total, cell.fill);
            break;
        case Cell::Kind::Numbers:
        case Cell::Kind::PartFill:
            for (size_t p = 0; p < parts.size(); ++p) {
                if (p > 0)
                    out += QLatin1Char(' ');
                if (cell.kind == Cell::Kind::PartFill)
                    out += QString(parts[p], cell.fill);
                else
                    out += AllineaDestra(p < size_t(cell.parts.size()) ? cell.parts[qsizetype(p)] : QString(), parts[p]);
            }
            break;
        }
    }
    if (line.ending)
        out += kTwoBlanks + *line.ending;
    return out;
}

QStringList Listing::lines() const
{
    const auto w = widths();
    QStringList out;
    out.reserve(qsizetype(lines_.size()));
    for (const Line &line : lines_)
        out << layout(line, w);
    return out;
}

std::optional<Refusal> Listing::write(const QString &path) const
{
    QByteArray bytes;
    for (const QString &line : lines()) {
        const auto encoded = platform::toCp1252(line);
        if (!encoded) {
            qsizetype at = 0;
            while (at < line.size() && platform::toCp1252(QString(line.at(at))))
                ++at;
            return Refusal{QStringLiteral("Il testo \"%1\" contiene caratteri che il file di stampa non può contenere!")
                               .arg(textAround(line, at))};
        }
        bytes += *encoded;
        bytes += "\r\n";
    }
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return Refusal{QStringLiteral("Impossibile creare la cartella %1!").arg(QDir::toNativeSeparators(info.absolutePath()))};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Refusal{QStringLiteral("Impossibile scrivere il file %1!").arg(QDir::toNativeSeparators(path))};
    return std::nullopt;
}

std::optional<Refusal> writeListing(const Listing &listing, Folder folder, const QStringList &parts,
                                    const QString &suffix)
{
    const QString name = fileName(parts, suffix);
    const QString dir = folderPath(folder);
    const QString path = dir + QLatin1Char('/') + name;
    // The cleaning keeps every name inside the folder; refuse rather than write elsewhere should it not.
    if (name.trimmed().isEmpty() || QFileInfo(path).absolutePath() != QDir(dir).absolutePath())
        return Refusal{QStringLiteral("Nome del file di stampa non valido!")};
    return listing.write(path);
}

}  // namespace listingfile
