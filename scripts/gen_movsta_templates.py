#!/usr/bin/env python3
"""Writes the templates of the movement prints (stampe/stMovsta*.RPT): one pair (euro, lire) per layout
code of each print. Run from anywhere; the files are committed, run again after changing this script."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))
STAMPE = os.path.join(HERE, '..', 'stampe')

WIDTH = 275  # mm between the margins of a landscape A4 sheet, less a little room
AMOUNT = 28  # a column of amounts: a whole studio's totals, in lire too

# Groups by letter: field, header, footer.
GROUPS = {
    'A': ('DESCRCC', '{DESCRCC}', 'Totale {DESCRCC}'),
    'B': ('DESCRB', '{DESCRB}', 'Totale {DESCRB}'),
    'G': ('DTGES', '{DESCRG:year}', 'Totale gestione {DESCRG}'),
    'K': ('CONTO', 'Conto {CONTO} {DESCRCC}', 'Totale conto {CONTO}'),
    'S': ('RSOCF', 'Fornitore {RSOCF}', 'Totale fornitore {RSOCF}'),
}

# The columns of each print before the amounts: field, heading, width (None: what is left), alignment, format.
# A row of values of the usual length prints on one line: a condominium's and a bank's names whole (20
# characters), an account's and a causal's of the usual length.
COLUMNS = {
    'stMovsta': [('DESCRB', 'Condominio', 36, 'left', 'text'), ('DTMOV', 'Data', 19, 'left', 'date'),
                 ('CODMOV', 'Numero', 14, 'left', 'text'), ('CONTO', 'Conto', 11, 'left', 'text'),
                 ('SOTTO', 'Sott.', 11, 'left', 'text'), ('DESCRC', 'Descrizione conto', 39, 'left', 'text'),
                 ('CAUSALE', 'Causale', None, 'left', 'text'), ('ATI_DESCR', 'Cassa / banca', 36, 'left', 'text')],
    'balance': [('DESCRB', 'Condominio', 52, 'left', 'text'), ('DTMOV', 'Data', 20, 'left', 'date'),
                ('CODMOV', 'Numero', 16, 'left', 'text'), ('CONTO', 'Conto', 12, 'left', 'text'),
                ('SOTTO', 'Sott.', 12, 'left', 'text'), ('CAUSALE', 'Causale', None, 'left', 'text')],
}
PRINCIPAL = ('AMO_PUNT', 'Princ.', 16, 'left', 'text')
VALUE_DATE = ('DTVAL', 'Valuta', 20, 'left', 'date')
SUPPLIER = ('RSOCF', 'Fornitore', 50, 'left', 'text')


def columns_of(base, first_group):
    if base == 'stMovsta':
        cols = list(COLUMNS['stMovsta'])
        if first_group == 'B':
            cols = cols[1:]  # the group heading names the condominium
    else:
        cols = list(COLUMNS['balance'])
        if base in ('stMovstab', 'stMovstaa'):
            cols.insert(2, VALUE_DATE)
        if base == 'stMovstaf':
            cols.append(SUPPLIER)
        if base in ('stMovstac', 'stMovstab', 'stMovstaa'):
            cols.append(PRINCIPAL)
    return cols


# Per print: its title comment, and its codes with their groups, totals only or not, and order.
PLAIN = {'D': '', 'E': 'B', 'F': 'BG', 'B': 'B', 'C': 'BG', 'A': 'BG', 'EN': 'B', 'FN': 'BG', 'CN': 'BG'}
PRINTS = {
    'stMovsta': ('the movements by account (no opening balance)',
                 {'D': '', 'E': 'B', 'F': 'BG', 'F1': 'BGK', 'B': 'B', 'C': 'BG', 'C1': 'BGK', 'A4': 'BG',
                  'A5': 'BGK', 'A1': 'BGK', 'A2': 'BG', 'A3': 'BGK', 'EN': 'B', 'F1N': 'BG', 'C1N': 'BG',
                  'AN': 'BGK'}),
    'stMovstac': ('the cash movements, after the opening-balance row', PLAIN),
    'stMovstar': ('the withholding taxes to pay, after the opening-balance row', PLAIN),
    'stMovstab': ('one bank account (O: every one), after the opening-balance row',
                  dict({k: 'A' + v for k, v in PLAIN.items()}, D1='A', O='A')),
    'stMovstaa': ('one other account, after the opening-balance row', {k: 'A' + v for k, v in PLAIN.items()}),
    'stMovstaf': ('the supplier invoices to pay (credits negative), after the opening-balance row',
                  {'F1': '', 'F3': 'BG', 'F4': 'S', 'F5A': 'SB', 'F5B': 'BS', 'C1': 'S', 'C3': 'SBG', 'B2': 'SBG',
                   'E3': 'SB', 'E5': 'SBG', 'F3N': 'BG', 'F4N': 'S', 'F5AN': 'SB', 'F5BN': 'BS', 'C3N': 'SBG',
                   'B2N': 'SBG'}),
}


def template(base, code, groups, lire):
    totals_only = code.endswith('N') or (base == 'stMovstab' and code == 'O')
    # The opening-balance row has no movement number: it comes first whatever the order.
    by = 'DTVAL, DTMOV, CODMOV' if code == 'D1' else 'DTMOV, CODMOV'
    sort = by if base == 'stMovsta' else 'CODMOV IS NOT NULL, ' + by
    money = 'lire' if lire else 'euro'
    cols = columns_of(base, groups[:1] if groups[:1] != 'A' else groups[1:2])
    fixed = sum(c[2] for c in cols if c[2]) + 2 * AMOUNT
    lines = [
        '# %s%s%s.RPT: %s; layout %s, %s. Written by scripts/gen_movsta_templates.py.'
        % (base, code, 'L' if lire else 'E', PRINTS[base][0], code,
           'amounts in lire' if lire else 'amounts in euro'),
        '',
        '[report]',
        'title = {TITLE}',
        'orientation = landscape',
        'paper = A4',
        'margins = 15, 10, 15, 10',
        'font = Courier New, 8',
        'source = table TMPMOVSTA',
        'sort = ' + sort,
        'total = Totale generale',
    ]
    if totals_only:
        lines.append('totalsonly = yes')
    lines += ['', '[page]', 'header = {TITLE} | | Data {DATE}', 'footer = | Pagina {PAGE} di {PAGES} |', '',
              '[columns]']
    for field, heading, width, align, fmt in cols:
        lines.append('column = %s | %s | %d | %s | %s' % (field, heading, width or WIDTH - fixed, align, fmt))
    lines.append('column = DARE | Dare | %d | right | %s | sum' % (AMOUNT, money))
    lines.append('column = AVERE | Avere | %d | right | %s | sum' % (AMOUNT, money))
    # The period, the same on every row, heads the print.
    lines += ['', '[group]', 'field = PERIODO', 'header = {PERIODO}']
    for letter in groups:
        field, header, footer = GROUPS[letter]
        lines += ['', '[group]', 'field = ' + field, 'header = ' + header, 'footer = ' + footer]
    return '\n'.join(lines) + '\n'


def main():
    for base, (_, codes) in PRINTS.items():
        for code, groups in codes.items():
            for lire in (False, True):
                name = '%s%s%s.RPT' % (base, code, 'L' if lire else 'E')
                with open(os.path.join(STAMPE, name), 'w', encoding='utf-8', newline='\n') as f:
                    f.write(template(base, code, groups, lire))


if __name__ == '__main__':
    main()
