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

# The columns of the other prints before the amounts: field, heading, width (None: what is left), alignment,
# format. A row of values of the usual length prints on one line: a condominium's and a bank's names whole (20
# characters), an account's and a causal's of the usual length.
BALANCE = [('DESCRB', 'Condominio', 52, 'left', 'text'), ('DTMOV', 'Data', 20, 'left', 'date'),
           ('CODMOV', 'Numero', 16, 'left', 'text'), ('CONTO', 'Conto', 12, 'left', 'text'),
           ('SOTTO', 'Sott.', 12, 'left', 'text'), ('CAUSALE', 'Causale', None, 'left', 'text')]
PRINCIPAL = ('AMO_PUNT', 'Princ.', 16, 'left', 'text')
VALUE_DATE = ('DTVAL', 'Valuta', 20, 'left', 'date')
SUPPLIER = ('RSOCF', 'Fornitore', 50, 'left', 'text')

# The movements by account: field, heading, alignment, format; a layout prints those its width table names.
MOVEMENT = [('DESCRB', 'Condominio', 'left', 'text'), ('DTMOV', 'Data', 'left', 'date'),
            ('CODMOV', 'Numero', 'left', 'text'), ('CONTO', 'Conto', 'left', 'text'),
            ('SOTTO', 'Sott.', 'left', 'text'), ('DESCRC', 'Descrizione conto', 'left', 'text'),
            ('CAUSALE', 'Causale', 'left', 'text'), ('ATI_DESCR', 'Cassa / banca', 'left', 'text')]
# A sub-account's description whole when it is a name the program writes: an instalment's is up to 28
# characters ("99 rata " and a year's 20).
SUB_ACCOUNT = 49.2
# Widths in mm by layout and currency ('amount': each of the two amounts). Besides the sub-account, a row of
# values of the usual length prints on one line: a condominium's and a bank's names whole (20 characters), an
# account's and a causal's of the usual length. The sub-account's room comes from the other columns, and less
# from the lire amounts, which are longer.
MOVEMENT_WIDTHS = {
    # No group: each row names its condominium.
    'ungrouped': {
        'euro': {'DESCRB': 35.8, 'DTMOV': 18.8, 'CODMOV': 13.8, 'CONTO': 9.9, 'SOTTO': 9.9,
                 'DESCRC': SUB_ACCOUNT, 'CAUSALE': 52, 'ATI_DESCR': 35.8, 'amount': 24.6},
        'lire': {'DESCRB': 35.8, 'DTMOV': 18.8, 'CODMOV': 13.7, 'CONTO': 9.8, 'SOTTO': 9.8,
                 'DESCRC': SUB_ACCOUNT, 'CAUSALE': 51.9, 'ATI_DESCR': 35.8, 'amount': 24.9}},
    # Grouped by condominium: the group heading names it, and its room goes to the causal.
    'grouped': {
        'euro': {'DTMOV': 18.9, 'CODMOV': 13.9, 'CONTO': 10.6, 'SOTTO': 10.6,
                 'DESCRC': SUB_ACCOUNT, 'CAUSALE': 82.4, 'ATI_DESCR': 35.9, 'amount': 26.6},
        'lire': {'DTMOV': 18.9, 'CODMOV': 13.9, 'CONTO': 10.5, 'SOTTO': 10.5,
                 'DESCRC': SUB_ACCOUNT, 'CAUSALE': 81.9, 'ATI_DESCR': 35.9, 'amount': 26.9}},
}
# Totals only (grouped by condominium): no movement row prints, so no name needs the room; the causal takes
# what is left.
TOTALS_WIDTHS = {'DTMOV': 19, 'CODMOV': 14, 'CONTO': 11, 'SOTTO': 11, 'DESCRC': 39, 'CAUSALE': None,
                 'ATI_DESCR': 36, 'amount': AMOUNT}


def columns_of(base, first_group, totals_only, lire):
    """The columns before the amounts as (field, heading, width, alignment, format), and the amounts' width."""
    if base == 'stMovsta':
        if totals_only:
            widths = TOTALS_WIDTHS
        else:
            layout = 'grouped' if first_group == 'B' else 'ungrouped'
            widths = MOVEMENT_WIDTHS[layout]['lire' if lire else 'euro']
        cols = [(field, heading, widths[field], align, fmt) for field, heading, align, fmt in MOVEMENT
                if field in widths]
        amount = widths['amount']
    else:
        cols = list(BALANCE)
        if base in ('stMovstab', 'stMovstaa'):
            cols.insert(2, VALUE_DATE)
        if base == 'stMovstaf':
            cols.append(SUPPLIER)
        if base in ('stMovstac', 'stMovstab', 'stMovstaa'):
            cols.append(PRINCIPAL)
        amount = AMOUNT
    rest = WIDTH - sum(c[2] for c in cols if c[2]) - 2 * amount
    return [c if c[2] else c[:2] + (rest,) + c[3:] for c in cols], amount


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
    cols, amount = columns_of(base, groups[:1] if groups[:1] != 'A' else groups[1:2], totals_only, lire)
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
        lines.append('column = %s | %s | %g | %s | %s' % (field, heading, width, align, fmt))
    lines.append('column = DARE | Dare | %g | right | %s | sum' % (amount, money))
    lines.append('column = AVERE | Avere | %g | right | %s | sum' % (amount, money))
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
