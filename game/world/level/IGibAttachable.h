#pragma once
// A component that follows a gib when the gib is released (Gib::Activate calls AttachToGib on the
// components of its attachable objects).

class Gib;

class IGibAttachable {
public:
    virtual ~IGibAttachable() = default;

    virtual void AttachToGib(Gib* gib) = 0;
};
