#!/usr/bin/python3
"""Reads an .xls workbook with xlrd (an independent reader) and writes what it
found, one item a line, UTF-8, tab-separated, texts escaped (\\ \t \n \r):

  L <message>                    xlrd's own complaints about the file
  S <sheet name>                 each sheet, in order
  W <column> <width>             column widths in 1/256 of a character
  C <row> <column> <type> <text> every cell that is not empty

Usage: read_workbook.py <workbook.xls> <output.txt>
"""
import io
import sys

import xlrd


def escape(text):
    return (text.replace('\\', '\\\\').replace('\t', '\\t')
            .replace('\n', '\\n').replace('\r', '\\r'))


def main():
    workbook_path, output_path = sys.argv[1], sys.argv[2]
    log = io.StringIO()
    book = xlrd.open_workbook(workbook_path, formatting_info=True, logfile=log,
                              ragged_rows=True)
    lines = []
    for sheet in book.sheets():
        lines.append('S\t' + escape(sheet.name))
        for column in sorted(sheet.colinfo_map):
            lines.append('W\t%d\t%d' % (column, sheet.colinfo_map[column].width))
        for row in range(sheet.nrows):
            for column in range(sheet.row_len(row)):
                cell = sheet.cell(row, column)
                if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                    continue
                value = cell.value if isinstance(cell.value, str) else repr(cell.value)
                lines.append('C\t%d\t%d\t%d\t%s' % (row, column, cell.ctype, escape(value)))
    for message in log.getvalue().splitlines():
        if message.strip():
            lines.insert(0, 'L\t' + escape(message))
    with open(output_path, 'w', encoding='utf-8') as output:
        output.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
