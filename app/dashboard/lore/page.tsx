import { ModuleFrame } from "@/web/workspace";

export default function LorePage() {
  return <ModuleFrame module="lore" />;
}
