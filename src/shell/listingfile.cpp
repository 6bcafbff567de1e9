#include "listingfile.h"

#include "platform/cp1252.h"
#include "shell/funzioni.h"
#include "shell/globals.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace listingfile {

namespace {

const QString kTwoBlanks = QStringLiteral("  ");

// Room left in a file name for the temporary name's own ending.
constexpr int kTemporaryEnding = 8;
constexpr int kMaxNameBytes = 255;

// The control characters (category Cc): C0, DEL and C1.
bool isControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// A control character inside a text (a line break in a description) would break the line structure.
// Most texts have none and are kept as they are, shared.
QString withoutControls(const QString &text)
{
    const auto first = std::find_if(text.cbegin(), text.cend(), isControl);
    if (first == text.cend())
        return text;
    QString out = text;
    for (QChar &c : out)
        if (isControl(c))
            c = QLatin1Char(' ');
    return out;
}

// AllineaSinistra and AllineaDestra appended in place: blanks trimmed on the aligned side, then cut or
// padded with blanks to the width.
void appendLeft(QString &out, const QString &text, int width)
{
    if (width <= 0)
        return;
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    const qsizetype kept = std::min<qsizetype>(end, width);
    out.append(QStringView(text).first(kept));
    out.resize(out.size() + width - kept, QLatin1Char(' '));
}

void appendRight(QString &out, QStringView text, int width)
{
    if (width <= 0)
        return;
    qsizetype start = 0;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    const qsizetype kept = std::min<qsizetype>(text.size() - start, width);
    out.resize(out.size() + width - kept, QLatin1Char(' '));
    out.append(text.last(kept));
}

void appendFill(QString &out, qsizetype count, QChar fill)
{
    if (count > 0)
        out.resize(out.size() + count, fill);
}

// Appends the Windows-1252 bytes of a laid-out line; false at the first character the code page lacks.
bool appendEncoded(QByteArray &bytes, const QString &line)
{
    const qsizetype start = bytes.size();
    bytes.resize(start + line.size());
    char *to = bytes.data() + start;
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            *to++ = static_cast<char>(u);
            continue;
        }
        const auto encoded = platform::toCp1252(QString(c));
        if (!encoded)
            return false;
        *to++ = encoded->at(0);
    }
    return true;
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
    // The usual amounts and values are written from their whole units of the last decimal: the rounded value
    // lies within a hair of them, so the digits are those of the longer way below. A value already that
    // near a whole unit is far from any half, so it needs no rounding.
    if (decimals >= 0 && decimals <= 4 && std::fabs(value) < 1e9) {
        static constexpr long long kScale[] = {1, 10, 100, 1000, 10000};
        const double units = value * double(kScale[decimals]);
        long long scaled = std::llround(units);
        if (std::fabs(units - double(scaled)) > 1e-6)
            scaled = std::llround(Arrotonda(value, decimals) * double(kScale[decimals]));
        const unsigned long long whole = static_cast<unsigned long long>(scaled < 0 ? -scaled : scaled);
        char text[32];
        char *at = text;
        if (scaled < 0)
            *at++ = '-';
        at = std::to_chars(at, text + sizeof text, whole / kScale[decimals]).ptr;
        if (decimals > 0) {
            *at++ = ',';
            unsigned long long fraction = whole % kScale[decimals];
            for (int d = decimals - 1; d >= 0; --d, fraction /= 10)
                at[d] = char('0' + fraction % 10);
            at += decimals;
        }
        return QString::fromLatin1(text, at - text);
    }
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

void Listing::addFree(const QString &line) { lines_.push_back({true, withoutControls(line), 0, 0, {}}); }

void Listing::addRow(const QString &left, const std::vector<Cell> &cells, const std::optional<QString> &ending)
{
    const size_t first = cells_.size();
    for (size_t i = 0; i < cells.size() && i < minimum_.size(); ++i) {
        const Cell &c = cells[i];
        Stored stored{c.kind, c.fill, c.whole, withoutControls(c.text), withoutControls(c.ending), parts_.size(), 0};
        // A number's text goes into the shared store, controls blanked, then trimmed.
        for (const QString &p : c.parts) {
            qsizetype from = store_.size();
            store_.append(p);
            qsizetype to = store_.size();
            for (QChar *ch = store_.data() + from; ch != store_.data() + to; ++ch)
                if (isControl(*ch))
                    *ch = QLatin1Char(' ');
            while (from < to && store_.at(from).isSpace())
                ++from;
            while (to > from && store_.at(to - 1).isSpace())
                --to;
            parts_.push_back({from, to - from});
        }
        stored.partCount = parts_.size() - stored.firstPart;
        cells_.push_back(std::move(stored));
    }
    lines_.push_back({false, withoutControls(left), first, cells_.size() - first,
                      ending ? std::optional<QString>(withoutControls(*ending)) : std::nullopt});
}

std::vector<std::vector<int>> Listing::widths() const
{
    std::vector<std::vector<int>> w = minimum_;
    for (const Line &line : lines_) {
        for (size_t c = 0; c < line.cellCount; ++c) {
            const Stored &cell = cells_[line.firstCell + c];
            if (cell.kind != Cell::Kind::Numbers)
                continue;
            for (size_t p = 0; p < w[c].size() && p < cell.partCount; ++p)
                w[c][p] = std::max(w[c][p], int(parts_[cell.firstPart + p].size));
        }
    }
    // Whole texts and endings widen the column's last part.
    for (const Line &line : lines_) {
        for (size_t c = 0; c < line.cellCount; ++c) {
            const Stored &cell = cells_[line.firstCell + c];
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

void Listing::layout(QString &out, const Line &line, const std::vector<std::vector<int>> &widths) const
{
    if (line.free) {
        out += line.text;
        return;
    }
    appendLeft(out, line.text, leftWidth_);
    for (size_t c = 0; c < line.cellCount; ++c) {
        const std::vector<int> &parts = widths[c];
        int total = int(parts.size()) - 1;
        for (int p : parts)
            total += p;
        const Stored &cell = cells_[line.firstCell + c];
        out += kTwoBlanks;
        switch (cell.kind) {
        case Cell::Kind::Blank:
            appendFill(out, total, QLatin1Char(' '));
            break;
        case Cell::Kind::Text:
            appendLeft(out, cell.text, total - int(cell.ending.size()));
            out += cell.ending;
            break;
        case Cell::Kind::Fill:
            appendFill(out, total, cell.fill);
            break;
        case Cell::Kind::Numbers:
        case Cell::Kind::PartFill:
            for (size_t p = 0; p < parts.size(); ++p) {
                if (p > 0)
                    out += QLatin1Char(' ');
                if (cell.kind == Cell::Kind::PartFill)
                    appendFill(out, parts[p], cell.fill);
                else if (p < cell.partCount)
                    appendRight(out, QStringView(store_).sliced(parts_[cell.firstPart + p].from, parts_[cell.firstPart + p].size),
                                parts[p]);
                else
                    appendFill(out, parts[p], QLatin1Char(' '));
            }
            break;
        }
    }
    if (line.ending) {
        out += kTwoBlanks;
        out += *line.ending;
    }
}

QStringList Listing::lines() const
{
    const auto w = widths();
    QStringList out;
    out.reserve(qsizetype(lines_.size()));
    for (const Line &line : lines_) {
        QString text;
        layout(text, line, w);
        out << text;
    }
    return out;
}

std::optional<Refusal> Listing::write(const QString &path) const
{
    // One line is laid out at a time into the same buffer, and its bytes appended to the file's.
    const auto w = widths();
    QByteArray bytes;
    QString line;
    for (const Line &l : lines_) {
        line.resize(0);
        layout(line, l, w);
        if (bytes.capacity() - bytes.size() < line.size() + 2)
            bytes.reserve(std::max(2 * bytes.capacity(), (line.size() + 2) * qsizetype(lines_.size())));
        if (!appendEncoded(bytes, line)) {
            qsizetype at = 0;
            while (at < line.size() && platform::toCp1252(QString(line.at(at))))
                ++at;
            return Refusal{QStringLiteral("Il testo \"%1\" contiene caratteri che il file di stampa non può contenere!")
                               .arg(textAround(line, at))};
        }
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
