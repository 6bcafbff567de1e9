#!/usr/bin/env python3
"""Writes the templates of the payment, arrears and statement summaries (stampe/stVerGlo*, stVerPro*,
stVerCond*, stScoPro*, stScoCon*, stEstPro*, stEstCon*), all reading TMPVERGLO. Each digit groups the
lines by the detail its window names; the L files show the same euro amounts in lire.
Run from the repository: python3 scripts/gen_summary_templates.py"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
STAMPE = os.path.join(HERE, "..", "stampe")

# Group levels by name: (field, header, footer); a unit is its staircase, then its place on it.
LEVELS = {
    "owner": [("DENOM", "{DENOM}   {PERIODO}", None)],
    "period": [("PERIODO", "{PERIODO}", None)],
    "group": [("DESCRB", "{DESCRB}", "Totale {DESCRB}")],
    "year": [("AGE_DESCR", "{AGE_DESCR:year}", "Totale {AGE_DESCR:year}")],
    "cause": [("ACA_DESCR", "Rata {ACA_DESCR}", "Totale rata {ACA_DESCR}")],
    "unit": [("ASC_CODSCA", "Scala {ASC_DESCR}", None),
             ("AIN_CODINTORD", "U. I. {AIN_DESCR}", "Totale U. I. {AIN_DESCR}")],
}

# Layouts: a font and its columns, (field, heading, width mm in euro, width mm in lire, alignment, format,
# summed); "money" becomes euro or lire. A row of values of the usual length prints on one line wherever the
# sheet has room for it: a date and an amount (lire, a little longer, included) at their longest, an
# instalment's cause whole when it is a name the program writes, up to 28 characters ("99 rata " and a year's
# 20), and a year's description and a unit's, an owner's and a condominium's names of the usual length (up to
# 20 characters). The payments have no room for them all: there the instalment's name keeps its room and the
# longer names wrap.
FONT = "Courier New, 8"
INSTALMENT = 49.2
# The arrears and the statements print smaller: at 7.5 points their row of names of the usual length beside an
# instalment's name the program writes fits the sheet, at 8 it would not.
SMALL_FONT = "Courier New, 7.5"
SMALL_INSTALMENT = 46.2
MOVEMENT = 13.6  # a movement's reference whole, 7 characters
PAYMENT = (FONT, [
    ("APA_DTPAGA", "Data", 18.7, 18.7, "left", "date", False),
    ("DESCRB", "Condominio", 25.9, 25.6, "left", "text", False),
    ("AIN_DESCR", "U. I.", 29.5, 29.2, "left", "text", False),
    ("AGE_DESCR", "Gestione", 29, 28.6, "left", "text", False),
    ("ACA_DESCR", "Rata", INSTALMENT, INSTALMENT, "left", "text", False),
    ("AMO_PUNT", "Mov.", MOVEMENT, MOVEMENT, "right", "text", False),
    ("APA_IMPORTO", "Importo", 20.9, 22.1, "right", "money", True)])
PAYMENT_CONDO = (FONT, [
    ("APA_DTPAGA", "Data", 18.7, 18.7, "left", "date", False),
    ("DENOM", "Versante", 28.1, 27.6, "left", "text", False),
    ("AIN_DESCR", "U. I.", 29.1, 29, "left", "text", False),
    ("AGE_DESCR", "Gestione", 29.7, 29.3, "left", "text", False),
    ("ACA_DESCR", "Rata", INSTALMENT, INSTALMENT, "left", "text", False),
    ("AMO_PUNT", "Mov.", MOVEMENT, MOVEMENT, "right", "text", False),
    ("APA_IMPORTO", "Importo", 21.1, 22.1, "right", "money", True)])
ARREARS_OWNER = (SMALL_FONT, [
    ("APA_DTPAGA", "Scadenza", 18.2, 18.1, "left", "date", False),
    ("DESCRB", "Condominio", 35.8, 35.5, "left", "text", False),
    ("AIN_DESCR", "U. I.", 32.9, 32.8, "left", "text", False),
    ("AGE_DESCR", "Gestione", 34.6, 34.4, "left", "text", False),
    ("ACA_DESCR", "Rata", SMALL_INSTALMENT, SMALL_INSTALMENT, "left", "text", False),
    ("APA_IMPORTO", "Dovuto", 20.7, 21.3, "right", "money", True)])
ARREARS_CONDO = (SMALL_FONT, [
    ("APA_DTPAGA", "Scadenza", 18.2, 18.1, "left", "date", False),
    ("DENOM", "Proprietario", 36.8, 36.4, "left", "text", False),
    ("AIN_DESCR", "U. I.", 32.9, 32.8, "left", "text", False),
    ("AGE_DESCR", "Gestione", 34.6, 34.4, "left", "text", False),
    ("ACA_DESCR", "Rata", SMALL_INSTALMENT, SMALL_INSTALMENT, "left", "text", False),
    ("APA_IMPORTO", "Dovuto", 20.6, 21.3, "right", "money", True)])
STATEMENT = (SMALL_FONT, [
    ("ARI_DTPAGA", "Scadenza", 17.9, 17.6, "left", "date", False),
    ("AIN_DESCR", "U. I.", 32.5, 32, "left", "text", False),
    ("AGE_DESCR", "Gestione", 34.1, 33.6, "left", "text", False),
    ("ACA_DESCR", "Rata", SMALL_INSTALMENT, SMALL_INSTALMENT, "left", "text", False),
    ("ARI_IMPORTO", "Richiesto", 20, 20.8, "right", "money", True),
    ("APA_IMPORTO", "Versato", 20, 20.8, "right", "money", True),
    ("APA_DTPAGA", "Ult. vers.", 17.9, 17.6, "left", "date", False)])

# base: (what it prints, layout, sort, {digit: (levels, filter)})
TEMPLATES = {
    "stVerGlo": ("Versamenti di un proprietario", PAYMENT, "APA_DTPAGA", {
        "1": (["owner"], None),
        "2": (["owner", "group"], None),
        "3": (["owner", "group", "unit"], None),
        "4": (["owner", "group", "unit", "year"], None),
        "5": (["owner", "group", "unit", "year", "cause"], None)}),
    "stVerPro": ("Rate pagate da un proprietario", PAYMENT, "APA_DTPAGA", {
        "1": (["owner", "group"], None),
        "2": (["owner", "group", "unit"], None),
        "3": (["owner", "group", "year"], None),
        "4": (["owner", "group", "year", "unit"], None),
        "5": (["owner", "group", "year"], None),
        "6": (["owner", "group", "year", "unit"], None)}),
    "stVerCond": ("Versamenti di una gestione", PAYMENT_CONDO, "DENOM COLLATE NAMES, APA_DTPAGA", {
        "1": (["period", "group", "year"], None),
        "2": (["period", "group", "year", "cause"], None)}),
    "stScoPro": ("Scoperti di un proprietario", ARREARS_OWNER, "APA_DTPAGA", {
        "1": (["owner", "group"], None),
        "2": (["owner", "group", "unit"], None),
        "3": (["owner", "group", "year"], None),
        "4": (["owner", "group", "year", "unit"], None),
        "5": (["owner", "group", "year"], None),
        "6": (["owner", "group", "year", "unit"], None)}),
    "stScoCon": ("Scoperti dei proprietari", ARREARS_CONDO, "DENOM COLLATE NAMES, APA_DTPAGA", {
        "0": (["period", "group", "year", "cause"], None),
        "1": (["period", "group", "year", "cause"], None),
        "2": (["period", "group", "year", "cause", "unit"], "APA_IMPORTO >= IMPMIN"),
        "3": (["period", "group", "year", "cause", "unit"], "APA_IMPORTO >= IMPMIN")}),
    "stEstPro": ("Estratto conto di un proprietario", STATEMENT, "ASC_CODSCA, AIN_CODINTORD, ARI_DTPAGA", {
        d: (["owner", "group", "year", "cause"], None) for d in "123"}),
    "stEstCon": ("Estratto conto dei proprietari", STATEMENT, "ASC_CODSCA, AIN_CODINTORD, ARI_DTPAGA", {
        d: (["period", "group", "year", "cause"], None) for d in "12"}),
}


def template(what, layout, sort, levels, filt, lire):
    font, columns = layout
    out = [f"# {what}, from TMPVERGLO as the summary window fills it; amounts in "
           + ("lire (the table holds euro)." if lire else "euro.") + " Format: README.md.",
           "# Generated by scripts/gen_summary_templates.py.", "",
           "[report]", "title = {TITLE}", "orientation = portrait", "paper = A4", "margins = 15, 10, 15, 10",
           f"font = {font}", "source = table TMPVERGLO"]
    if filt:
        out.append(f"filter = {filt}")
    out += [f"sort = {sort}", "total = Totale generale", "",
            "[page]", "header = {TITLE} | | Data {DATE}", "footer = | Pagina {PAGE} di {PAGES} |", "", "[columns]"]
    for field, heading, euro_width, lire_width, align, fmt, summed in columns:
        width = lire_width if lire else euro_width
        if fmt == "money":
            fmt = "lire" if lire else "euro"
        line = f"column = {field} | {heading} | {width:g} | {align} | {fmt}"
        out.append(line + (" | sum" if summed else ""))
    for level in levels:
        for field, header, footer in LEVELS[level]:
            out += ["", "[group]", f"field = {field}", f"header = {header}"]
            if footer:
                out.append(f"footer = {footer}")
    return "\n".join(out) + "\n"


def main():
    for base, (what, layout, sort, digits) in TEMPLATES.items():
        for digit, (levels, filt) in digits.items():
            for currency in "EL":
                path = os.path.join(STAMPE, f"{base}{digit}{currency}.RPT")
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(template(what, layout, sort, levels, filt, currency == "L"))


if __name__ == "__main__":
    main()
