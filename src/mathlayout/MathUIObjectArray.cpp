// Grids of cells.
#include "mathlayout/MathUIObject.h"

#include "mathlayout/MathUIObjectDisplaySystem.h"

#include <algorithm>

MUIArray::MUIArray(int rows, int columns)
    : rows(std::max(rows, 0)),
      columns(std::max(columns, 0)),
      cells(static_cast<size_t>(this->rows) * static_cast<size_t>(this->columns)) {}

MUIArray::~MUIArray() = default;

int MUIArray::Type() const { return 7; }

void MUIArray::ReSize(int newRows, int newColumns) {
    newRows = std::max(newRows, 0);
    newColumns = std::max(newColumns, 0);
    std::vector<SCMUIObject> resized(static_cast<size_t>(newRows) * static_cast<size_t>(newColumns));
    const int keptRows = std::min(rows, newRows);
    const int keptColumns = std::min(columns, newColumns);
    for (int i = 0; i < keptRows; ++i) {
        for (int j = 0; j < keptColumns; ++j) {
            resized[static_cast<size_t>(i) * newColumns + j] = Cell(i, j);
        }
    }
    cells.swap(resized);
    rows = newRows;
    columns = newColumns;
}

int MUIArray::MinimumY0InRow(int row) {
    int minimum = Cell(row, 0)->location.y;
    for (int j = 1; j < columns; ++j) {
        minimum = std::min(minimum, Cell(row, j)->location.y);
    }
    return minimum;
}

int MUIArray::MaximumWidthInColumn(int column) {
    int maximum = Cell(0, column)->location.width;
    for (int i = 1; i < rows; ++i) {
        maximum = std::max(maximum, Cell(i, column)->location.width);
    }
    return maximum;
}

void MUIArray::OffsetRow(int row, int dx, int dy) {
    for (int j = 0; j < columns; ++j) {
        Cell(row, j)->location.x += dx;
        Cell(row, j)->location.y += dy;
    }
}

void MUIArray::OffsetColumn(int column, int dx, int dy) {
    for (int i = 0; i < rows; ++i) {
        Cell(i, column)->location.x += dx;
        Cell(i, column)->location.y += dy;
    }
}

void MUIArray::ComputeLocation(int level) {
    location.x = 0;
    location.y = 0;
    if (rows == 0 || columns == 0) {
        location.width = 0;
        location.height = 0;
        location.centerline = 0;
        return;
    }
    for (SCMUIObject& cell : cells) {
        cell->ComputeLocation(level);
    }
    AlignRows(level);
    AlignColumns(level);
}

void MUIArray::AlignRows(int level) {
    const int gap = DisplaySystem().ArrayVerticalGap(level);
    int top = 0;
    ForwardHorizontalCenterlineAligner axis;
    for (int i = 0; i < rows; ++i) {
        // Every cell of a row shares the axis of the row's first cell.
        MUILocation row = Cell(i, 0)->location;
        for (int j = 1; j < columns; ++j) {
            axis.Align(row, Cell(i, j)->location, row);
        }
        const int m = MinimumY0InRow(i);
        OffsetRow(i, 0, top - m);
        row.centerline -= m;
        const int rowHeight = row.height - m;
        top += rowHeight + gap;
        if (i == 0) {
            location.centerline = row.centerline;
        }
    }
    location.height = top - gap;
}

void MUIArray::AlignColumns(int level) {
    const int gap = DisplaySystem().ArrayHorizontalGap(level);
    int left = 0;
    for (int j = 0; j < columns; ++j) {
        if (j > 0) {
            OffsetColumn(j, left, 0);
        }
        left += MaximumWidthInColumn(j) + gap;
    }
    location.width = left - gap;
}

void MUIArray::ComputeDisplayedLocation(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    for (SCMUIObject& cell : cells) {
        cell->ComputeDisplayedLocation(level, ax, ay);
    }
    this->level = level;
}

void MUIArray::Display(int level, int parentX, int parentY) {
    int ax, ay;
    PlaceDisplayed(parentX, parentY, ax, ay);
    for (SCMUIObject& cell : cells) {
        cell->Display(level, ax, ay);
    }
}

void MUIArray::ApplyFunctionalToChildren(MUIFunctional& functional) {
    for (SCMUIObject& cell : cells) {
        functional.ApplyRecursive(cell);
    }
}

void MUIArray::Print(CEString& out, MUINotation notation) {
    switch (notation) {
    case MUINotation::MathML:
        out += L"<mtable>";
        for (int i = 0; i < rows; ++i) {
            out += L"<mtr>";
            for (int j = 0; j < columns; ++j) {
                out += L"<mtd>";
                Cell(i, j)->Print(out, notation);
                out += L"</mtd>";
            }
            out += L"</mtr>";
        }
        out += L"</mtable>";
        return;
    case MUINotation::Tex:
        out += L"\\begin{array}{";
        out.append(static_cast<size_t>(columns), L'l');
        out += L"}";
        for (int i = 0; i < rows; ++i) {
            if (i > 0) {
                out += L"\\\\";
            }
            for (int j = 0; j < columns; ++j) {
                if (j > 0) {
                    out += L" & ";
                }
                Cell(i, j)->Print(out, notation);
            }
        }
        out += L"\\end{array}";
        return;
    case MUINotation::Text: break;
    }

    CEString cellText;
    if (columns == 1) {
        // A column of values; a cell reading like "x|..." ends the list.
        for (int i = 0; i < rows; ++i) {
            cellText.clear();
            Cell(i, 0)->Print(cellText, notation);
            if (cellText.empty()) {
                continue;
            }
            if (cellText.size() > 1 && cellText.c_str()[1] == L'|' && cellText.find(L'|') == 1) {
                break;
            }
            if (i != 0) {
                out += L",";
            }
            out += cellText;
        }
        return;
    }
    for (int i = 0; i < rows; ++i) {
        CEString rowText;
        bool any = false;
        for (int j = 0; j < columns; ++j) {
            cellText.clear();
            Cell(i, j)->Print(cellText, notation);
            if (cellText.empty()) {
                continue;
            }
            any = true;
            if (j != 0) {
                rowText += L",";
            }
            rowText += cellText;
        }
        if (!any) {
            continue;
        }
        if (i != 0) {
            out += L",";
        }
        out += L"{";
        out += rowText;
        out += L"}";
    }
}
