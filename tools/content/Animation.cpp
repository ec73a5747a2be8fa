/*
 * Appends keyframe channels to a clip. Each public function makes one channel for one node and
 * path, then flattens its keys into a single float list: four floats per rotation, three per move
 * or scale. Times and values pair up by position, so both lists need the same length.
 */
#include "Animation.h"

#include <algorithm>

namespace content {

namespace {
// Use the returned reference before adding another channel to the clip, since growth can move the
// channels.
Channel& NewChannel(Clip& clip, int node, ChannelPath path, std::initializer_list<float> times) {
    Channel& channel = clip.channels.emplace_back();
    channel.node = node;
    channel.path = path;
    channel.times.assign(times.begin(), times.end());
    return channel;
}
void PushQuaternion(Channel& channel, Quaternion q) {
    // Keep neighbouring keys on the same hemisphere, so that linear blending takes the short way.
    const std::size_t n = channel.values.size();
    if (n >= 4) {
        const float dot = channel.values[n - 4] * q.x + channel.values[n - 3] * q.y + channel.values[n - 2] * q.z +
                          channel.values[n - 1] * q.w;
        // q and -q are the same rotation. From 0 to 270 degrees the dot is about -0.71, so the key
        // is negated and blends as -90. A turn of more than 180 degrees therefore needs keys in
        // between.
        if (dot < 0) q = Quaternion{-q.x, -q.y, -q.z, -q.w};
    }
    channel.values.insert(channel.values.end(), {q.x, q.y, q.z, q.w});
}
}  // namespace

void RotateKeys(Clip& clip, int node, Vector3 axis, std::initializer_list<float> times, std::initializer_list<float> degrees) {
    Channel& channel = NewChannel(clip, node, ChannelPath::Rotation, times);
    for (float d : degrees) PushQuaternion(channel, Quaternion::AngleAxis(d, axis));
}

void EulerKeys(Clip& clip, int node, std::initializer_list<float> times, std::initializer_list<Vector3> euler) {
    Channel& channel = NewChannel(clip, node, ChannelPath::Rotation, times);
    // Angles become quaternions here, so blending between keys does not follow the Euler angles.
    for (Vector3 e : euler) PushQuaternion(channel, Quaternion::Euler(e));
}

void MoveKeys(Clip& clip, int node, std::initializer_list<float> times, std::initializer_list<Vector3> positions) {
    Channel& channel = NewChannel(clip, node, ChannelPath::Translation, times);
    // Played positions replace the node's own translation, so they must include its rest offset.
    for (Vector3 p : positions) channel.values.insert(channel.values.end(), {p.x, p.y, p.z});
}

void ScaleKeys(Clip& clip, int node, std::initializer_list<float> times, std::initializer_list<Vector3> scales) {
    Channel& channel = NewChannel(clip, node, ChannelPath::Scale, times);
    for (Vector3 s : scales) channel.values.insert(channel.values.end(), {s.x, s.y, s.z});
}

}  // namespace content
