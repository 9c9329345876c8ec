#pragma once

#include <QString>
#include <vector>

namespace cadv::rights {

// Positions in the rights text (USUARIOS.ACESSO), counted from 1.
constexpr int Login = 2;
constexpr int TakeOver = 7;
constexpr int Financial = 24;

// A right at position p is held when the character there, as its
// Windows-1252 code, minus (p + 1) modulo 256 is the code of the first
// character of the plain user name.
bool holds(const QString &rightsText, int position, const QString &plainUserName);

// A rights text of `length` characters that grants exactly `granted` to a
// user whose plain name starts with `initial`.
QString grant(QChar initial, const std::vector<int> &granted, int length = 30);

} // namespace cadv::rights
