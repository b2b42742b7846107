import { ModuleFrame } from "@/web/workspace";

export default function ManuscriptPage() {
  return <ModuleFrame module="manuscript" />;
}
