import { Anchor, Building2, Castle, Home, MapPin, Milestone, Skull, type LucideIcon } from "lucide-react";
import { type PinIcon, pinIcon } from "./waypoints";

const ICONS: Record<PinIcon, LucideIcon> = {
  default: MapPin,
  city: Building2,
  castle: Castle,
  port: Anchor,
  dungeon: Skull,
  ruin: Milestone,
  settlement: Home,
};

/** The line icon of a pin's type; unknown types draw the plain pin. */
export function PinGlyph({ type, className }: { type: string | undefined; className?: string }) {
  const Icon = ICONS[pinIcon(type)];
  return <Icon className={className} aria-hidden="true" />;
}
