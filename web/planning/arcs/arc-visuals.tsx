"use client";

import { Compass, Flag, Heart, Quote, Route, Shield, Target, Users } from "lucide-react";
import { type ArcArchetype, type ArcBeat, beatStatus } from "./arc-model";

const ARCHETYPE_ICONS = { users: Users, route: Route, compass: Compass, shield: Shield, heart: Heart, flag: Flag, quote: Quote, target: Target };

export function ArchetypeIcon({ archetype, className }: { archetype: ArcArchetype; className?: string }) {
  const Icon = ARCHETYPE_ICONS[archetype.icon];
  return <Icon className={className} aria-hidden="true" />;
}

export function SegmentBar({ beats }: { beats: readonly Pick<ArcBeat, "status">[] }) {
  return (
    <span className="flex h-1.5 w-full gap-0.5" data-segment-bar="">
      {beats.map((beat, index) => (
        <span key={index} className="h-full flex-1 rounded-full" style={{ background: beatStatus(beat.status).color }} />
      ))}
    </span>
  );
}
