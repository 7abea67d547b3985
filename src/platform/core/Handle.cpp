/*
 * Holds the parts of handles that need no template: storage for their labels and the throwing of
 * the fault for an empty one.
 */
#include "platform/core/Handle.h"

#include <deque>
#include <unordered_set>

namespace tf {

const char* intern_label(const std::string& label) {
    // Rehashing an unordered_set doesn't move its elements and none is erased, so the returned
    // pointer stays valid; equal labels share one pointer.
    static std::unordered_set<std::string> labels;
    return labels.insert(label).first->c_str();
}

void raise_handle_fault(const char* label, const char* type_name) {
    std::string msg = "empty ";
    msg += type_name;
    msg += " handle";
    if (label) {
        msg += " '";
        msg += label;
        msg += "'";
    }
    msg += " used (its target was never set or has been destroyed)";
    throw HandleFault(msg);
}

}  // namespace tf
