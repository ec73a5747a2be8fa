#include "hexsphere/MeshTriangle.h"

using engine::Vector3;

MeshTriangle::MeshTriangle(Vector3 p, Vector3 q, Vector3 r, int i0, int i1, int i2)
    : Vertices{p, q, r}, Indices{i0, i1, i2}, Id(ID++) {}

Vector3 MeshTriangle::GetIncenter() const {
    const Vector3 p = Vertices[0];
    const Vector3 q = Vertices[1];
    const Vector3 r = Vertices[2];
    const float qr = Vector3::Distance(q, r);
    const float pr = Vector3::Distance(p, r);
    const float pq = Vector3::Distance(p, q);
    return (qr * p + pr * q + pq * r) / (qr + pr + pq);
}
