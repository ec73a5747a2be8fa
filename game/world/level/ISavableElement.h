#pragma once
// A level element with a record of its own in the level save: ElementIndex is its number within
// the level (stored in the level template) and keys that record. SetElementIndex serves the
// authoring tools and is not called while the game runs.

class ISavableElement {
public:
    virtual ~ISavableElement() = default;

    virtual int ElementIndex() const = 0;
    virtual void SetElementIndex(int index) = 0;
};
