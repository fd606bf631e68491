// Keeps the library non-empty while the shared windows are still to come.
namespace common {
int anchor = 0;
}
