#!/usr/bin/env python3
"""Writes the golden communication files from the record layout, position by position, independently of
the C++ builder. Run from this folder: python3 make_golden.py"""

L = 1798


def put(rec, pos, width, value):
    """Places VALUE (already laid out) at 1-based POS."""
    assert len(value) == width, (pos, width, value)
    for i, ch in enumerate(value):
        assert rec[pos - 1 + i] == ' ', (pos, value)
        rec[pos - 1 + i] = ch


def txt(value, width):
    return (value.rstrip(' ') + ' ' * width)[:width]


def amt(n):
    return ('0' * 9 + str(n))[-9:]


def record():
    rec = [' '] * L
    rec[L - 1] = 'A'
    return rec


def header_natural(kind):
    r = record()
    put(r, 1, 1, kind)
    put(r, 2, 5, 'AMC00')
    put(r, 7, 1, '0')  # ordinary: the protocol typed is not written
    put(r, 25, 16, txt('RSSMRA60C05H501U', 16))
    put(r, 41, 24, txt("D'ANGELO", 24))
    put(r, 65, 20, txt("NICCOLO'", 20))   # Niccolò
    put(r, 85, 1, 'M')
    put(r, 86, 8, '05031960')
    put(r, 94, 40, txt('ROMA', 40))
    put(r, 134, 2, 'RM')
    put(r, 238, 11, '80012345678')
    put(r, 249, 4, 'H501')
    put(r, 253, 4, '2012')
    put(r, 274, 100, txt('STUDIO@ESEMPIO.IT', 100))
    return r


def header_legal(kind):
    r = record()
    put(r, 1, 1, kind)
    put(r, 2, 5, 'AMC00')
    put(r, 7, 1, '1')
    put(r, 8, 17, txt('12345678901234ABC', 17))
    put(r, 25, 16, txt('01234567890', 16))
    put(r, 136, 60, txt('GESTIONI CONDOMINI S.R.L.', 60))
    put(r, 196, 40, txt("CANTU'", 40))   # Cantù
    put(r, 236, 2, 'CO')
    put(r, 238, 11, '90000000001')
    put(r, 249, 4, 'B639')
    put(r, 253, 4, '2012')
    put(r, 257, 16, txt('BNCGVN70A01F205X', 16))
    put(r, 273, 1, '2')
    put(r, 274, 100, txt('INFO@GESTIONI.IT', 100))
    return r


def common(r, kind, same, sb, sa):
    put(r, 1, 1, '1')
    put(r, 2, 3, '001')
    put(r, 5, 1, kind)
    put(r, 6, 1, same)
    put(r, 7, 9, amt(sb))
    put(r, 16, 9, amt(sa))


def place(r, cadastral):
    if cadastral is None:
        return
    flag, descr, tu, sez, fog, p1, p2, sub = cadastral
    put(r, 25, 1, flag)
    if flag == '1':
        put(r, 46, 1, tu)
        put(r, 47, 4, txt(sez, 4))
        put(r, 51, 5, txt(fog, 5))
        put(r, 56, 5, txt(p1, 5))
        put(r, 61, 4, txt(p2, 4))
        put(r, 65, 4, txt(sub, 4))
    else:
        put(r, 26, 20, txt(descr, 20))


def unit(kind, same, sb, sa, cad, registered):
    r = record()
    common(r, kind, same, sb, sa)
    place(r, cad)
    put(r, 69, 1, '1')
    put(r, 70, 9, amt(registered))
    put(r, 97, 9, amt(0))
    return r


def beneficiary(kind, same, sb, sa, cad, taxcode, bkind, amount, covered):
    r = record()
    common(r, kind, same, sb, sa)
    place(r, cad)
    put(r, 69, 1, '0')
    put(r, 70, 9, amt(0))
    put(r, 79, 16, txt(taxcode, 16))
    if bkind:
        put(r, 95, 1, bkind)
    if kind in 'CDEFGHI':
        put(r, 96, 1, '0')
    put(r, 97, 9, amt(amount))
    put(r, 106, 1, '1' if covered else '0')
    return r


def write(name, recs):
    with open(name, 'wb') as f:
        for r in recs:
            s = ''.join(r)
            assert len(s) == L
            f.write(s.encode('cp1252') + b'\r\n')


# Natural administrator, works "A", start year equal to the expense year, totals 1500 and 0.
U_CAD = ('1', '', 'F', 'A', '12', '345', '6', '7')      # ACO_TU "U" gives "F"
T_CAD = ('1', '', 'T', '', '0012', '00345', '', '0007')  # "T" stays "T"
NO_CAD = ('0', "SCALA A' PIANO 1", '', '', '', '', '', '')  # staircase "Scala A", unit "piano 1"
write('natural.amc', [
    header_natural('0'),
    unit('A', '1', 1500, 0, U_CAD, 1500),
    unit('A', '1', 1500, 0, T_CAD, 7),
    beneficiary('A', '1', 1500, 0, NO_CAD, 'BNCNNA70A41H501Z', '0', 500, False),  # 1001 by 50 and 50
    beneficiary('A', '1', 1500, 0, NO_CAD, 'NRELCU70A01H501Y', '', 501, False),
    beneficiary('A', '1', 1500, 0, NO_CAD, 'CNTUGO70A01H501X', '1', 800, True),   # 800 against advances 800
    header_natural('9'),
])

# Legal administrator, other intermediary, works "E", start year not the expense year, totals 0 and 999.
write('legal.amc', [
    header_legal('0'),
    beneficiary('E', '2', 0, 999, U_CAD, 'AAAAAA70A01H501A', '0', 54, False),  # 109 by 50 and 50: 54,5 is a tie
    beneficiary('E', '2', 0, 999, U_CAD, 'BBBBBB70A01H501B', '0', 55, False),
    beneficiary('E', '2', 0, 999, T_CAD, 'CCCCCC70A01H501C', '0', 300, False),  # 999 by 30, 30 and 40
    beneficiary('E', '2', 0, 999, T_CAD, 'DDDDDD70A01H501D', '0', 300, False),
    beneficiary('E', '2', 0, 999, T_CAD, 'EEEEEE70A01H501E', '0', 399, False),
    header_legal('9'),
])
