#pragma once

#include "core/firebird/Firebird.h"

#include <QString>
#include <functional>
#include <vector>
#include <memory>

namespace cadv {

struct LargeDataSize {
    int vehicles = 0;
    int components = 0; // of other groups, sharing the code range
};

enum class DemoData { None, Demo };

// Creates the central database with every table the suite's programs use.
// Throws fb::DatabaseError when it exists already or cannot be created.
std::unique_ptr<fb::Attachment> createCentralDatabase(std::shared_ptr<fb::Client> client, const QString &database,
                                                      DemoData demo = DemoData::None);
void createManualDatabase(std::shared_ptr<fb::Client> client, const QString &path, DemoData demo = DemoData::None);

// Vehicles (a tenth with a technical sheet) and components of other groups,
// with codes after the greatest code already stored.
void addLargeData(fb::Attachment &att, const LargeDataSize &size, const std::function<void(int done)> &progress = {});

// Inserts or updates the USUARIOS row of `name` (upper-cased, then encoded as
// the suite stores it) with the encoded password and a rights text granting
// exactly `rights`.
void addOrUpdateUser(fb::Attachment &att, const QString &name, const QString &password,
                     const std::vector<int> &rights);

// The stored form of a user name or password.
QString encodedLoginText(const QString &text);

} // namespace cadv
