import { ModuleFrame } from "@/web/workspace";

export default function ProjectsPage() {
  return <ModuleFrame module="projects" />;
}
