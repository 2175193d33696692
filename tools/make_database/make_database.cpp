// Build step: makes the delivered database from schema.sql, never touching an existing file.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_database SCHEMA.sql TARGET.db\n");
        return 2;
    }
    const std::filesystem::path schemaPath = argv[1];
    const std::filesystem::path target = argv[2];
    // The file in the program folder holds the user's logs.
    if (std::filesystem::exists(target))
        return 0;

    std::ifstream in(schemaPath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_database: cannot read %s\n", schemaPath.string().c_str());
        return 1;
    }
    std::stringstream sql;
    sql << in.rdbuf();

    const std::filesystem::path temp = target.string() + ".tmp";
    std::filesystem::remove(temp);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(temp.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "make_database: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    char *error = nullptr;
    const std::string script = "BEGIN;\n" + sql.str() + "\nCOMMIT;";
    if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "make_database: %s\n", error ? error : "error");
        sqlite3_free(error);
        sqlite3_close(db);
        std::filesystem::remove(temp);
        return 1;
    }
    sqlite3_close(db);
    // Appears whole or not at all.
    std::filesystem::rename(temp, target);
    return 0;
}
