import { ModuleFrame } from "@/web/workspace";

export default function EncyclopediaPage() {
  return <ModuleFrame module="encyclopedia" />;
}
