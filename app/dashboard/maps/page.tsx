import { ModuleFrame } from "@/web/workspace";

export default function MapsPage() {
  return <ModuleFrame module="maps" />;
}
