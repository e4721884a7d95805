// The section clip of the 3D programs: the distance is negative on the half of the models that the
// section plane cuts away. Plane 1 (XY) cuts along z, 2 (YZ) along x, 3 (ZX) along y; any other
// plane code keeps everything. `position` is in model coordinates.
float section_clip_distance(vec3 position) {
    float distance = 1.0;
    if (PushConstants.uSectionType == 1u) {
        distance = (PushConstants.fSectionPos - position.z) * PushConstants.fSectionInverse;
    } else if (PushConstants.uSectionType == 2u) {
        distance = (PushConstants.fSectionPos - position.x) * PushConstants.fSectionInverse;
    } else if (PushConstants.uSectionType == 3u) {
        distance = (position.y - PushConstants.fSectionPos) * PushConstants.fSectionInverse;
    }
    return distance;
}
