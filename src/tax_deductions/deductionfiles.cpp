#include "deductionfiles.h"

#include "shell/funzioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

using DeductionRun::Working;

namespace DeductionFiles {

namespace {

const QString kPendingEnding = QStringLiteral(".~tmp");

}  // namespace

FinalListing::Kind kind(const QString &taxYear)
{
    FinalListing::Kind k;
    k.title = QStringLiteral("RIPARTO FISCALE ANNO ") + taxYear;
    k.leading = taxYear;
    k.ending = QStringLiteral(" RIP CONSUNTIVO 36%");
    return k;
}

QString filePath(const FinalScope::Choice &choice, const ListTexts &texts, const QString &taxYear, bool lire)
{
    const FinalListing::Kind k = kind(taxYear);
    return FinalListing::filePath(choice, texts, FinalListing::suffix(choice.withoutValues, choice.merged, lire, k), k);
}

Pending::~Pending() { discard(); }

void Pending::discard()
{
    for (const QString &path : temporaries_)
        QFile::remove(path);
    temporaries_.clear();
}

std::optional<Refusal> Pending::write(const Working &work, const FinalScope::Choice &choice, const ListTexts &texts)
{
    discard();
    finals_.clear();
    const QString folder = QDir(listingfile::folderPath(listingfile::Folder::Consuntivi)).absolutePath();
    for (const bool lire : {false, true}) {
        const QString path = filePath(choice, texts, work.taxYear, lire);
        // The cleaning keeps every name inside the folder; refuse rather than write elsewhere should it not.
        if (QFileInfo(path).fileName().trimmed().isEmpty() || QFileInfo(path).absolutePath() != folder) {
            discard();
            return Refusal{QStringLiteral("Nome del file di stampa non valido!")};
        }
        const QString temporary = path + kPendingEnding;
        temporaries_ << temporary;
        if (auto refusal = FinalListing::build(work.run, choice, texts.year, lire, kind(work.taxYear)).write(temporary)) {
            discard();
            return refusal;
        }
        finals_ << path;
    }
    return std::nullopt;
}

std::optional<Refusal> Pending::publish()
{
    for (qsizetype i = 0; i < temporaries_.size(); ++i) {
        const QString &from = temporaries_.at(i);
        const QString &to = finals_.at(i);
        // Replaces the earlier file in one step where the system allows it, else removes it first.
        bool moved = std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        if (!moved) {
            QFile::remove(to);
            moved = QFile::rename(from, to);
        }
        if (!moved) {
            discard();
            return Refusal{QStringLiteral("Impossibile scrivere il file %1!").arg(QDir::toNativeSeparators(to))};
        }
    }
    temporaries_.clear();
    return std::nullopt;
}

}  // namespace DeductionFiles
