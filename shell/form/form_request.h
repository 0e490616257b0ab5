#pragma once

namespace vtsk {

// What a list asks of a form, and what the form answers when it closes.
// Passed as values: a form copies its request as its first act.
enum class Request { kInsert = 1, kChange = 2, kDelete = 3, kView = 4 };
enum class Response { kCompleted = 1, kCancelled = 2 };

// The requests a form (or list) accepts; View is always accepted.
struct AllowedRequests {
  bool insert = true;
  bool change = true;
  bool remove = true;
};

}  // namespace vtsk
