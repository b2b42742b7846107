import { ModuleFrame } from "@/web/workspace";

export default function RelationshipsPage() {
  return <ModuleFrame module="relationships" />;
}
