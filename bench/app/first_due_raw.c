/* The peer of "vtsk list -n 1": a minimal program that opens the same store
 * file and runs the raw first-due query on the KeyDateEnabled index, printing
 * the task it finds. Usage: first_due_raw FOLDER/VTSK.TPS */
#include <sqlite3.h>
#include <stdio.h>

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s VTSK.TPS\n", argv[0]);
    return 2;
  }
  sqlite3* db = NULL;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s: %s\n", argv[1], sqlite3_errmsg(db));
    return 1;
  }
  sqlite3_stmt* st = NULL;
  const char* sql =
      "SELECT * FROM \"Schedule\" WHERE NOT (\"Disabled\"=0 AND \"Date\"=0 AND \"Time\"=0) "
      "ORDER BY \"Disabled\",\"Date\",\"Time\" LIMIT 1";
  if (sqlite3_prepare_v2(db, sql, -1, &st, NULL) != SQLITE_OK) {
    fprintf(stderr, "%s\n", sqlite3_errmsg(db));
    return 1;
  }
  if (sqlite3_step(st) == SQLITE_ROW) {
    printf("%d %d %d %s\n", sqlite3_column_int(st, 2), sqlite3_column_int(st, 24),
           sqlite3_column_int(st, 25), (const char*)sqlite3_column_text(st, 5));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return 0;
}
