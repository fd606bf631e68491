/*
 * Defines a single integer, anchor, in the digitpick namespace, starting at 0.
 */
namespace digitpick {
int anchor = 0;
}
