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

# Columns: (field, heading, width mm, alignment, format, summed); "money" becomes euro or lire. A row of values
# of the usual length prints on one line wherever the sheet has room for it: a date and an amount (lire
# included) at their longest, a year's description whole (20 characters), a unit's, an owner's and a
# condominium's names and an instalment's cause of the usual length (about 20 characters); where the sheet has
# no room for them all, the year keeps its room and the names wrap.
DATE = 18.8
MONEY = 22.1
PAYMENT = [("APA_DTPAGA", "Data", DATE, "left", "date", False),
           ("DESCRB", "Condominio", 30, "left", "text", False),
           ("AIN_DESCR", "U. I.", 34, "left", "text", False),
           ("AGE_DESCR", "Gestione", 35.7, "left", "text", False),
           ("ACA_DESCR", "Rata", 33, "left", "text", False),
           ("AMO_PUNT", "Mov.", 13.6, "right", "text", False),
           ("APA_IMPORTO", "Importo", MONEY, "right", "money", True)]
PAYMENT_CONDO = [("APA_DTPAGA", "Data", DATE, "left", "date", False),
                 ("DENOM", "Versante", 36, "left", "text", False),
                 ("AIN_DESCR", "U. I.", 32, "left", "text", False),
                 ("AGE_DESCR", "Gestione", 35.7, "left", "text", False),
                 ("ACA_DESCR", "Rata", 31.5, "left", "text", False),
                 ("AMO_PUNT", "Mov.", 13.6, "right", "text", False),
                 ("APA_IMPORTO", "Importo", MONEY, "right", "money", True)]
ARREARS_OWNER = [("APA_DTPAGA", "Scadenza", DATE, "left", "date", False),
                 ("DESCRB", "Condominio", 38, "left", "text", False),
                 ("AIN_DESCR", "U. I.", 34, "left", "text", False),
                 ("AGE_DESCR", "Gestione", 35.7, "left", "text", False),
                 ("ACA_DESCR", "Rata", 40, "left", "text", False),
                 ("APA_IMPORTO", "Dovuto", MONEY, "right", "money", True)]
ARREARS_CONDO = [("APA_DTPAGA", "Scadenza", DATE, "left", "date", False),
                 ("DENOM", "Proprietario", 40, "left", "text", False),
                 ("AIN_DESCR", "U. I.", 34, "left", "text", False),
                 ("AGE_DESCR", "Gestione", 35.7, "left", "text", False),
                 ("ACA_DESCR", "Rata", 38.9, "left", "text", False),
                 ("APA_IMPORTO", "Dovuto", MONEY, "right", "money", True)]
STATEMENT = [("ARI_DTPAGA", "Scadenza", DATE, "left", "date", False),
             ("AIN_DESCR", "U. I.", 34, "left", "text", False),
             ("AGE_DESCR", "Gestione", 35.7, "left", "text", False),
             ("ACA_DESCR", "Rata", 37.4, "left", "text", False),
             ("ARI_IMPORTO", "Richiesto", MONEY, "right", "money", True),
             ("APA_IMPORTO", "Versato", MONEY, "right", "money", True),
             ("APA_DTPAGA", "Ult. vers.", DATE, "left", "date", False)]

# base: (what it prints, columns, sort, {digit: (levels, filter)})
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


def template(what, columns, sort, levels, filt, lire):
    out = [f"# {what}, from TMPVERGLO as the summary window fills it; amounts in "
           + ("lire (the table holds euro)." if lire else "euro.") + " Format: README.md.",
           "# Generated by scripts/gen_summary_templates.py.", "",
           "[report]", "title = {TITLE}", "orientation = portrait", "paper = A4", "margins = 15, 10, 15, 10",
           "font = Courier New, 8", "source = table TMPVERGLO"]
    if filt:
        out.append(f"filter = {filt}")
    out += [f"sort = {sort}", "total = Totale generale", "",
            "[page]", "header = {TITLE} | | Data {DATE}", "footer = | Pagina {PAGE} di {PAGES} |", "", "[columns]"]
    for field, heading, width, align, fmt, summed in columns:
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
    for base, (what, columns, sort, digits) in TEMPLATES.items():
        for digit, (levels, filt) in digits.items():
            for currency in "EL":
                path = os.path.join(STAMPE, f"{base}{digit}{currency}.RPT")
                with open(path, "w", encoding="utf-8", newline="\n") as f:
                    f.write(template(what, columns, sort, levels, filt, currency == "L"))


if __name__ == "__main__":
    main()
