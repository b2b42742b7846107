import { ModuleFrame } from "@/web/workspace";

export default function LocationsPage() {
  return <ModuleFrame module="locations" />;
}
