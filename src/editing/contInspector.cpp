#include "editing/contInspector.h"

contInspector::contInspector(QWidget* parent) : QWidget(parent) {}

bool contInspector::CompareDictionaries(const SegmentDictionary& first,
                                        const SegmentDictionary& second) {
    return first == second;
}

void contInspector::Close() {}

bool contInspector::saveSegment() {
    return false;
}
