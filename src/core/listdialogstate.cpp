/*
 * Gives the one ListDialogState, made on first call, that every window shares.
 */
#include "listdialogstate.h"

namespace core {

ListDialogState& listState() {
    static ListDialogState state;
    return state;
}

} // namespace core
