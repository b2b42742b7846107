import { ModuleFrame } from "@/web/workspace";

export default function CollaboratorsPage() {
  return <ModuleFrame module="collaborators" />;
}
